// The three-centred curve of an outer edge or shoulder while it is placed:
// against the line from the main line towards the lane line, joined to the
// inner arc where the straight along the lane line would run back, and placed
// again until it leaves the main line itself (CurvaBordo.cpp; the search for
// that start in PartenzaCurvaBordo.cpp).
#pragma once

#include "BordoEsterno.h"

namespace bordoesterno {

class CurvaBordo {
public:
    // The curve of the outline b between the main line me (widened by its
    // lane) and the lane line lk, ending on the inner arc's circle, which
    // meets the lane line at t1 and the leg's line at t2; verso: the length of
    // the construction lines along the traffic's direction (against it on the
    // exit side).
    CurvaBordo(CConstrJunctor& builder, const Bordo& b, const datipoli* me, const datipoli* lk, double verso,
               const circ& interno, const ads_point t1, const ads_point t2);

    // The curve placed against the straight line from a0 towards c, the
    // crossing of the lane line with the main line; false when it cannot be.
    bool Posiziona(const ads_point a0, const ads_point c);
    // The curve joined to the inner arc and started on the main line; false,
    // with the reason in the log, when it finds no start there.
    bool PartiDalPrincipale(const Registro& log);

    // The curve's points and centres in the outline's order, and its sense.
    AcGePoint3dArray punti, centri;
    bool antiorario = false;
    int arcoFinale = 0;  // the curve's last vertex before the join (exit), first after it (entry)
    ads_point giunto = {0, 0, 0};
    bool unito = false, sulRamo = false;

private:
    AcGePoint3d EstremoPrincipale() const;
    bool Unisci();
    bool SuTangenteIn(ads_point s, double phi, double& d);
    bool SuTangente(double r, double& d);
    bool SulPrincipale(const AcGePoint3d& estremo, double& r) const;
    bool FuoriLinea(bool& fuori) const;
    bool Entra();
    bool LineaFinita(const Registro& log) const;

    CConstrJunctor& builder;
    const Bordo& b;
    const datipoli* me;
    const datipoli* lk;
    bool uscita;
    double verso;
    circ interno;
    ads_point t1 = {0, 0, 0}, t2 = {0, 0, 0};
    AcGeDoubleArray angoli, raggi;
    // The line the curve leaves (exit) or reaches (entry) on the main side,
    // from a point on it towards the curve's vertex.
    ads_point origine = {0, 0, 0}, vertice = {0, 0, 0};
    int n = 0;
    bool ritorno = false;  // the curve could not be joined to the inner arc
    bool entrava = false;  // a curve that started on the line was refused so
};

}  // namespace bordoesterno
