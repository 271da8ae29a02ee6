// What the pieces of a curb return share: what an outer edge or an outer
// shoulder is built from, the helpers of its construction lines, and the
// building of its outline (BordoEsterno.cpp) round the curve of CurvaBordo.h.
#pragma once

#include <cmath>
#include <functional>

#include "CConstrJunctor.h"
#include "CostruzioneComune.h"

namespace bordoesterno {

// How far both ends of a construction line are prolonged in a crossing.
inline constexpr double kEstensione = 1000;
inline constexpr double kGiroCompleto = 2 * 3.14159265358979323846;
// A main line (or axis) that ends before the point where the curve joins
// it: the main road stops at the crossing (the roads picked the other way
// round). Road, main line, outline.
inline constexpr const wchar_t* kMsgFineLinea =
    L" - Strada %s, %s: finisce prima del punto in cui %s vi si raccorda: prolungare la strada oltre l'incrocio "
    L"o sceglierla come strada secondaria.\r\n";

using Registro = std::function<void(const wchar_t*)>;

// The point at the distance along the direction angolo from p.
inline void Sposta(const ads_point p, double angolo, double distanza, ads_point r) {
    const double x = p[0] + distanza * std::cos(angolo);
    const double y = p[1] + distanza * std::sin(angolo);
    r[0] = x;
    r[1] = y;
    r[2] = 0;
}

// The crossing of two lists with both ends prolonged; of several, the one
// nearest to the reference point.
inline bool Intersezione(const datipoli* a, const datipoli* b, const ads_point riferimento, ads_point punto) {
    return costruzione::IncrocioPiuVicino(a, b, kEstensione, kEstensione, riferimento, punto);
}

// What an outer edge or an outer shoulder is built from.
struct Bordo {
    int lato = 0;            // 0 exit side, 1 entry side
    bool destra = true;      // leg on the right of the main road
    double raggi[3] = {0, 0, 0};
    double angoli[3] = {0, 0, 0};
    double raggioInterno = 0;
    ads_point k1 = {0, 0, 0}, k2 = {0, 0, 0};  // the lane line
    const datipoli* principale = nullptr;      // main line
    bool corsia = false;                       // the main line is offset towards the leg ...
    double larghezzaCorsia = 0;                // ... by this much
    const datipoli* ramo = nullptr;            // the leg's line
    int latoOffsetRamo = 0;
    double direzionePrincipale = 0;
    ads_point riferimento = {0, 0, 0};         // island point 1
    bool conPuntoExtra = false;                // the lane shoulder point closes the main side
    ads_point puntoExtra = {0, 0, 0};
    // For the log: the main road's name, its line ("ciglio destro" ...),
    // the outline ("il ciglio esterno di uscita" ...) and the radius to change.
    CString strada;
    const wchar_t* nomeLinea = L"";
    const wchar_t* nomeBordo = L"";
    const wchar_t* raggio = L"";
    // The island's base part on this side (b1 exit, b2 entry) and its value.
    const wchar_t* base = L"";
    double valoreBase = 0;
};

// The signed offset of a point from a line; false without a foot.
inline bool ScostamentoDa(const datipoli* linea, const AcGePoint3d& punto, double& scostamento) {
    const ads_point e = {punto.x, punto.y, 0};
    ads_point piede;
    return DistPPoly(linea, e, &scostamento, piede, nullptr, nullptr, nullptr, nullptr, 1) != 0;
}

// The outline of one outer edge or shoulder: vertices with their bulges,
// running from the main side for the exit and towards it for the entry.
bool CostruisciBordo(CConstrJunctor& builder, const Bordo& b, const Registro& log, AcGePoint3dArray& vertici,
                     AcGeDoubleArray& bulge);

}  // namespace bordoesterno
