// The alignment as the sheet layout meets it, outline after outline: its
// segments are boxed once, so that each outline's probe and each chainage
// look only at the part of the alignment near them. The answers are those of
// the whole alignment's crossing and chainage.
#pragma once

#include <vector>

#include "AcGe.h"
#include "DatiPoli.h"

class AsseTavole {
public:
    // The alignment's plan list stays the caller's and must outlive this.
    explicit AsseTavole(const datipoli* asse);

    // Every crossing of the segment from `da` to `a` with the alignment.
    AcGePoint3dArray Incroci(const ads_point da, const ads_point a) const;
    // The alignment's first vertex, or null.
    const datipoli* Inizio() const { return m_nodi.empty() ? nullptr : m_nodi.front(); }
    // The chainage of the point's nearest foot on the alignment (DistPPoly,
    // ends included), as the alignment's own chainage of a point; false when
    // the alignment has no vertex.
    bool Progressiva(const ads_point punto, double* progressiva) const;

private:
    struct Scatola {
        double x0, y0, x1, y1;
        bool Tocca(const Scatola& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
        void Unisci(const Scatola& o);
    };
    // A node of the tree of boxes over runs of consecutive segments.
    struct Ramo {
        Scatola scatola;
        int da, a;              // segments [da, a)
        int sinistro, destro;  // children, -1 for a leaf
    };

    int Costruisci(int da, int a);
    // The runs of consecutive segments whose boxes meet the box, in order
    // along the alignment.
    std::vector<std::pair<int, int>> Tratti(const Scatola& s) const;
    // A copy of the vertices of segments [da, a), with their chainages.
    datipoli* Copia(int da, int a) const;

    std::vector<const datipoli*> m_nodi;
    std::vector<Scatola> m_segmenti;
    std::vector<Ramo> m_rami;
};
