#include "AsseTavole.h"

#include <algorithm>
#include <cmath>

#include "LeggiDatiPoli.h"

namespace {

// Margin of every box: crossings and feet found within the suite's
// tolerances are never left out.
constexpr double kMargine = 1e-3;
constexpr int kFoglia = 8;

}  // namespace

void AsseTavole::Scatola::Unisci(const Scatola& o) {
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

AsseTavole::AsseTavole(const datipoli* asse) {
    for (const datipoli* n = asse; n; n = n->next) m_nodi.push_back(n);
    for (size_t i = 0; i + 1 < m_nodi.size(); ++i) {
        const datipoli *p = m_nodi[i], *q = m_nodi[i + 1];
        Scatola s{std::min(p->x, q->x), std::min(p->y, q->y), std::max(p->x, q->x), std::max(p->y, q->y)};
        // An arc of no more than half a circle lies within its sagitta of the
        // chord's box; a longer one within its diameter of either end.
        const double corda = std::hypot(q->x - p->x, q->y - p->y), b = std::fabs(p->bulge);
        double fuori = b <= 1 ? b * corda / 2 : corda * (1 + b * b) / (2 * b);
        if (!std::isfinite(fuori)) fuori = 0;
        fuori += kMargine;
        m_segmenti.push_back({s.x0 - fuori, s.y0 - fuori, s.x1 + fuori, s.y1 + fuori});
    }
    if (!m_segmenti.empty()) Costruisci(0, static_cast<int>(m_segmenti.size()));
}

int AsseTavole::Costruisci(int da, int a) {
    const int i = static_cast<int>(m_rami.size());
    m_rami.push_back({m_segmenti[static_cast<size_t>(da)], da, a, -1, -1});
    if (a - da <= kFoglia) {
        for (int k = da + 1; k < a; ++k) m_rami[static_cast<size_t>(i)].scatola.Unisci(m_segmenti[static_cast<size_t>(k)]);
        return i;
    }
    const int meta = da + (a - da) / 2;
    const int sinistro = Costruisci(da, meta), destro = Costruisci(meta, a);
    Ramo& r = m_rami[static_cast<size_t>(i)];
    r.sinistro = sinistro, r.destro = destro;
    r.scatola = m_rami[static_cast<size_t>(sinistro)].scatola;
    r.scatola.Unisci(m_rami[static_cast<size_t>(destro)].scatola);
    return i;
}

std::vector<std::pair<int, int>> AsseTavole::Tratti(const Scatola& s) const {
    std::vector<std::pair<int, int>> tratti;
    if (m_rami.empty()) return tratti;
    // Depth first, left before right: the segments come in order.
    std::vector<int> pila{0};
    while (!pila.empty()) {
        const Ramo& r = m_rami[static_cast<size_t>(pila.back())];
        pila.pop_back();
        if (!r.scatola.Tocca(s)) continue;
        if (r.sinistro >= 0) {
            pila.push_back(r.destro);
            pila.push_back(r.sinistro);
            continue;
        }
        for (int k = r.da; k < r.a; ++k) {
            if (!m_segmenti[static_cast<size_t>(k)].Tocca(s)) continue;
            if (!tratti.empty() && tratti.back().second == k) ++tratti.back().second;
            else tratti.emplace_back(k, k + 1);
        }
    }
    return tratti;
}

datipoli* AsseTavole::Copia(int da, int a) const {
    datipoli *testa = nullptr, *coda = nullptr;
    for (int k = da; k <= a; ++k) {
        const datipoli* n = m_nodi[static_cast<size_t>(k)];
        ads_point p = {n->x, n->y, n->z};
        if (!AggpuntoDATIPOLI(p, n->bulge, &testa, &coda)) {
            LiberaDATIPOLI(&testa);
            return nullptr;
        }
    }
    // The vertices as the alignment holds them, chainages included.
    datipoli* c = testa;
    for (int k = da; k <= a && c; ++k, c = c->next) {
        datipoli* dopo = c->next;
        *c = *m_nodi[static_cast<size_t>(k)];
        c->next = dopo;
    }
    return testa;
}

AcGePoint3dArray AsseTavole::Incroci(const ads_point da, const ads_point a) const {
    const Scatola s{std::min(da[X], a[X]), std::min(da[Y], a[Y]), std::max(da[X], a[X]), std::max(da[Y], a[Y])};
    datipoli *sonda = nullptr, *coda = nullptr;
    AggpuntoDATIPOLI(da, 0, &sonda, &coda);
    AggpuntoDATIPOLI(a, 0, &sonda, &coda);
    AcGePoint3dArray tutti;
    for (auto [primo, ultimo] : Tratti(s)) {
        datipoli* parte = Copia(primo, ultimo);
        AcGePoint3dArray incroci;
        if (parte && Inters_2_DATIPOLI_2D(sonda, parte, incroci, 0, 0, 0) > 0)
            for (int k = 0; k < incroci.length(); ++k) tutti.append(incroci[k]);
        LiberaDATIPOLI(&parte);
    }
    LiberaDATIPOLI(&sonda);
    return tutti;
}

bool AsseTavole::Progressiva(const ads_point punto, double* progressiva) const {
    const Scatola s{punto[X], punto[Y], punto[X], punto[Y]};
    bool trovato = false;
    double migliore = 0, prog = 0;
    for (auto [primo, ultimo] : Tratti(s)) {
        datipoli* parte = Copia(primo, ultimo);
        double p = 0, d = 0;
        // Ties keep the foot met first along the alignment, as on the whole of it.
        if (parte && DistPPoly(parte, punto, nullptr, nullptr, &p, nullptr, nullptr, &d, 0) &&
            (!trovato || d < migliore - 1e-12)) {
            trovato = true;
            migliore = d, prog = p;
        }
        LiberaDATIPOLI(&parte);
    }
    // Every segment within the margin was looked at; a point farther from
    // the alignment may have its foot anywhere.
    if (trovato && migliore > kMargine) trovato = false;
    if (!trovato && !m_nodi.empty())
        trovato = DistPPoly(m_nodi.front(), punto, nullptr, nullptr, &prog, nullptr, nullptr, nullptr, 0) != 0;
    if (trovato && progressiva) *progressiva = prog;
    return trovato;
}
