#include "CopieIntersezione.h"

#include <algorithm>
#include <cmath>

#include "LeggiDatiPoli.h"

namespace {

// Positions compared within a tenth of a millimetre; bulges as a move
// leaves them, nearly exact.
constexpr double kTolleranza = 1e-4;
constexpr double kTolleranzaBulge = 1e-9;

struct Spostamento {
    double dx, dy;
};

// Whether b is a moved away: same code, same closedness, the same shape
// elsewhere.
bool Gemelli(const PezzoIntersezione& a, const PezzoIntersezione& b) {
    if (a.codice != b.codice || a.chiuso != b.chiuso || a.vertici.size() != b.vertici.size() || a.vertici.empty())
        return false;
    const double dx = b.vertici[0].x - a.vertici[0].x, dy = b.vertici[0].y - a.vertici[0].y;
    if (std::hypot(dx, dy) < kTolleranza) return false;
    for (size_t k = 0; k < a.vertici.size(); ++k) {
        if (std::fabs(b.vertici[k].x - a.vertici[k].x - dx) > kTolleranza ||
            std::fabs(b.vertici[k].y - a.vertici[k].y - dy) > kTolleranza ||
            std::fabs(b.vertici[k].bulge - a.vertici[k].bulge) > kTolleranzaBulge)
            return false;
    }
    return true;
}

// Where the twins of a piece lie, seen from it, in a fixed order.
std::vector<Spostamento> Gemellaggi(const std::vector<PezzoIntersezione>& pezzi, size_t i) {
    std::vector<Spostamento> out;
    for (size_t j = 0; j < pezzi.size(); ++j)
        if (j != i && Gemelli(pezzi[i], pezzi[j]))
            out.push_back({pezzi[j].vertici[0].x - pezzi[i].vertici[0].x, pezzi[j].vertici[0].y - pezzi[i].vertici[0].y});
    std::sort(out.begin(), out.end(), [](const Spostamento& a, const Spostamento& b) {
        return a.dx < b.dx - kTolleranza || (std::fabs(a.dx - b.dx) <= kTolleranza && a.dy < b.dy);
    });
    return out;
}

bool Uguali(const std::vector<Spostamento>& a, const std::vector<Spostamento>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (std::fabs(a[k].dx - b[k].dx) > 2 * kTolleranza || std::fabs(a[k].dy - b[k].dy) > 2 * kTolleranza)
            return false;
    return true;
}

bool FinisceCon(const CString& testo, const wchar_t* fine) { return testo.Right(static_cast<int>(wcslen(fine))) == fine; }

}  // namespace

PezzoIntersezione LeggiPezzo(AcDbObjectId id, const CString& codice) {
    PezzoIntersezione p;
    p.id = id;
    p.codice = codice;
    AcDbEntity* entita = nullptr;
    if (acdbOpenObject(entita, id, AcDb::kForRead) == Acad::eOk) {
        const AcDb2dPolyline* polilinea = AcDb2dPolyline::cast(entita);
        p.chiuso = polilinea && polilinea->isClosed();
        entita->close();
    }
    ads_name nome;
    datipoli* lista = nullptr;
    if (acdbGetAdsName(nome, id) != Acad::eOk || !LeggiDATIPOLI(nome, &lista)) return p;
    for (const datipoli* v = lista; v; v = v->next) p.vertici.push_back({v->x, v->y, v->bulge});
    LiberaDATIPOLI(&lista);
    return p;
}

std::vector<size_t> PezziDellaCopia(const std::vector<PezzoIntersezione>& pezzi, size_t scelto, int& copie) {
    std::vector<std::vector<Spostamento>> gemelli;
    size_t massimo = 0, minimo = pezzi.size();
    for (size_t i = 0; i < pezzi.size(); ++i) {
        gemelli.push_back(Gemellaggi(pezzi, i));
        massimo = std::max(massimo, gemelli.back().size());
        minimo = std::min(minimo, gemelli.back().size());
    }
    copie = static_cast<int>(massimo) + 1;
    std::vector<size_t> out;
    if (scelto >= pezzi.size()) return out;
    if (massimo == 0) {
        for (size_t i = 0; i < pezzi.size(); ++i) out.push_back(i);
        return out;
    }
    // A copy with a piece fewer (or more) leaves that piece's copy unknown.
    if (minimo != massimo || pezzi.size() % static_cast<size_t>(copie) != 0) return out;
    for (size_t i = 0; i < pezzi.size(); ++i)
        if (Uguali(gemelli[i], gemelli[scelto])) out.push_back(i);
    if (out.size() * static_cast<size_t>(copie) != pezzi.size()) out.clear();
    return out;
}

double AccordoRamo(const std::vector<PezzoIntersezione>& pezzi, const ads_point base, const ads_point apice,
                   const ads_point uscita, const ads_point ingresso) {
    double xi = 0, yi = 0, xu = 0, yu = 0;
    size_t ni = 0, nu = 0;
    for (const PezzoIntersezione& p : pezzi) {
        const bool entrata = FinisceCon(p.codice, L"IN");
        // The left-turn lane's two edges carry the exit island's code, open.
        const bool esce = FinisceCon(p.codice, L"OUT") && (p.codice != L"rCIOUT" || p.chiuso);
        for (const PezzoIntersezione::Vertice& v : p.vertici) {
            if (entrata) xi += v.x, yi += v.y, ++ni;
            if (esce) xu += v.x, yu += v.y, ++nu;
        }
    }
    if (!ni || !nu) return 0;
    const double ax = apice[0] - base[0], ay = apice[1] - base[1];
    const double sx = (xi / ni) - (xu / nu), sy = (yi / ni) - (yu / nu);
    const double cx = ingresso[0] - uscita[0], cy = ingresso[1] - uscita[1];
    // The entry side of the pieces and of the leg, each as a turn from the
    // island's axis: the same turn for the leg they were built for.
    const double pezziLato = ax * sy - ay * sx, ramoLato = ax * cy - ay * cx;
    const double norma = std::hypot(ax, ay) * std::hypot(sx, sy);
    if (norma == 0 || ramoLato == 0) return 0;
    return (ramoLato > 0 ? 1 : -1) * pezziLato / norma;
}
