/*
 * Maps between an outline block's own coordinates and model space. A block point (u, v),
 * multiplied by the reference's scale factors and turned by its rotation, lands at the insertion
 * point plus that turned offset. Angolo maps block corners out to model space, Contiene maps a
 * model point back in, and the view methods read the same stored factors.
 */
#include "FinestraContorno.h"

#include <cmath>

#include "CGestoreTavole.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
// Points this close to an edge count as inside (drawing units).
constexpr double kTolleranza = 1e-9;
}  // namespace

FinestraContorno::FinestraContorno(const DatiTavola& t)
    : m_x(t.x), m_y(t.y), m_cos(std::cos(t.rotazione)), m_sin(std::sin(t.rotazione)), m_sx(t.scalaX),
      m_sy(t.scalaY), m_w(t.larghezza), m_h(t.altezza), m_rotazione(t.rotazione) {}

bool FinestraContorno::Valida() const {
    return std::isfinite(m_sx) && std::isfinite(m_sy) && std::abs(m_sx * m_w) > 1e-9 && std::abs(m_sy * m_h) > 1e-9;
}

void FinestraContorno::Angolo(int i, double& x, double& y) const {
    // For example, corner 2 with w = 100, h = 50, sx = 2, sy = 1 and rotation 0 at the origin
    // gives u = 200 and v = 50, so the corner is (200, 50).
    const double u = (i == 1 || i == 2) ? m_w * m_sx : 0, v = (i >= 2) ? m_h * m_sy : 0;
    x = m_x + u * m_cos - v * m_sin;
    y = m_y + u * m_sin + v * m_cos;
}

bool FinestraContorno::Contiene(double x, double y) const {
    const double dx = x - m_x, dy = y - m_y;
    const double u = (dx * m_cos + dy * m_sin) / m_sx, v = (-dx * m_sin + dy * m_cos) / m_sy;
    // The tolerance is in drawing units, while u and v have been divided back into block units, so
    // it is divided by each scale factor to keep the same width in model space.
    const double tu = kTolleranza / std::abs(m_sx), tv = kTolleranza / std::abs(m_sy);
    return u >= -tu && u <= m_w + tu && v >= -tv && v <= m_h + tv;
}

double FinestraContorno::Larghezza() const { return std::abs(m_sx) * m_w; }
double FinestraContorno::Altezza() const { return std::abs(m_sy) * m_h; }

double FinestraContorno::Direzione() const { return m_sy < 0 ? m_rotazione + kPi : m_rotazione; }

double FinestraContorno::CentroX() const { return (m_sy < 0 ? -m_sx : m_sx) * m_w / 2; }
double FinestraContorno::CentroY() const { return std::abs(m_sy) * m_h / 2; }
