// The outline of an outer edge or shoulder: the main line widened by its
// lane, the inner arc between the lane line and the leg's line, the curve
// placed between them, and the vertices and bulges from the main side (with
// the piece along the main line from the lane shoulder point) to the leg.
#include "BordoEsterno.h"

#include "CurvaBordo.h"
#include "NumeroTesto.h"
#include "PolilineeJunctor.h"
#include "TranslatorBinding.h"

namespace bordoesterno {

namespace {

using costruzione::Copia;
using costruzione::DaPunto;
using Lista = costruzione::ListaDatiPoli;

constexpr double kMinimoSegmento = 0.001;
// Length of the construction lines drawn from a point along a direction.
constexpr double kLunghezzaAusiliaria = 10;
const wchar_t* const kMsgOffset = costruzione::kRigaOffset;
const wchar_t* const kMsgIntersezioni = costruzione::kRigaIntersezioni;
const wchar_t* const kMsgRaccordoInterno =
    L" - Impossibile raccordare il ciglio esterno al ciglio della strada secondaria.\r\n";
// The inner arc finds no centre between the lane line and the leg's line,
// parallel (or nearly) with a base part of 0. Part, value, part.
const wchar_t* const kMsgBase =
    L" - Con %s = %s il lato dell'isola \u00e8 parallelo (o quasi) al ciglio della strada secondaria e l'arco "
    L"interno non vi trova il centro: modificare %s.\r\n";

}  // namespace

bool CostruisciBordo(CConstrJunctor& builder, const Bordo& b, const Registro& log, AcGePoint3dArray& vertici,
                     AcGeDoubleArray& bulge) {
    const bool uscita = b.lato == CConstrJunctor::kUscita;
    Lista lk;
    PolilineaDuePunti(b.k1, b.k2, lk.Testa());

    // Main line, widened by the lane when there is one.
    Lista offsetPrincipale;
    const datipoli* me = b.principale;
    if (b.corsia) {
        if (!OffsetPolilinea(b.destra ? kLatoOffsetDestro : 0, b.larghezzaCorsia, b.principale, nullptr,
                             kMinimoSegmento, offsetPrincipale.Testa()) ||
            !offsetPrincipale.get()) {
            log(kMsgOffset);
            return false;
        }
        me = offsetPrincipale.get();
    }

    ads_point c;
    if (!Intersezione(lk.get(), me, b.riferimento, c)) {
        log(kMsgIntersezioni);
        return false;
    }
    // The direction of travel of the traffic next to the leg; the exit
    // curve comes from behind along it, the entry curve goes on ahead.
    const double avanti = b.direzionePrincipale + (b.destra ? 0 : PI_GRECO);
    const double verso = uscita ? -kLunghezzaAusiliaria : kLunghezzaAusiliaria;
    ads_point a0;
    Sposta(c, avanti, verso, a0);

    // The inner arc: centre at the inner radius from the lane line (on the
    // outer side) and from the leg's line offset outwards by that radius.
    Lista offsetRamo;
    if (!OffsetPolilinea(b.latoOffsetRamo, b.raggioInterno, b.ramo, nullptr, kMinimoSegmento, offsetRamo.Testa()) ||
        !offsetRamo.get()) {
        log(kMsgOffset);
        return false;
    }
    ads_point s1, s2;
    PuntiPerpendicolari(uscita ? b.raggioInterno : -b.raggioInterno, b.k2, b.k1, s1, s2);
    s1[2] = s2[2] = 0;
    Lista spostata;
    PolilineaDuePunti(s2, s1, spostata.Testa());
    ads_point x3;
    if (!Intersezione(spostata.get(), offsetRamo.get(), b.riferimento, x3)) {
        log(kMsgIntersezioni);
        // The lane line runs along the island side, which a base part of 0
        // (or small beside h) lays along the leg: the part to change.
        CString riga;
        riga.Format(TranslateText(kMsgBase), b.base, static_cast<const wchar_t*>(FormattaNumeroCon(L"%g", b.valoreBase)),
                    b.base);
        log(riga);
        return false;
    }
    x3[2] = 0;
    circ interno{x3[0], x3[1], 0, b.raggioInterno, 0, 0};
    ads_point t1, t2;
    if (!builder.PuntoSuCerchio(interno, b.k2, b.k1, t1) || !builder.PuntoVicinoCerchio(interno, b.ramo, t2)) {
        log(kMsgRaccordoInterno);
        return false;
    }
    t1[2] = t2[2] = 0;

    CurvaBordo curva(builder, b, me, lk.get(), verso, interno, t1, t2);
    if (!curva.Posiziona(a0, c) || !curva.PartiDalPrincipale(log)) return false;
    // The curve as placed, for the outline.
    const AcGePoint3dArray& punti = curva.punti;
    const AcGePoint3dArray& centri = curva.centri;
    const bool antiorario = curva.antiorario;
    const int n = punti.length();
    const int arcoFinale = curva.arcoFinale;
    const double* giunto = curva.giunto;
    const bool unito = curva.unito, sulRamo = curva.sulRamo;

    auto aggiungi = [&](const ads_point p, double bl) {
        vertici.append(AcGePoint3d(p[0], p[1], 0));
        bulge.append(bl);
    };
    auto bulgeArco = [&](int i, const ads_point da, const ads_point a) {
        ads_point centro;
        DaPunto(centro, centri[i]);
        return CalcolaBulge(antiorario, centro, da, a);
    };
    auto punto = [&](int i, ads_point p) { DaPunto(p, punti[i]); };
    // The lane shoulder point closes the main side when it lies before the
    // curve's start along the road (after its end on the entry side); where
    // the shoulder's own curve leaves the main line before it, the outline
    // would run back to it, and starts (ends) on the curve as without a lane.
    ads_point inizioCurva;
    DaPunto(inizioCurva, punti[uscita ? 0 : n - 1]);
    bool conExtra = b.conPuntoExtra;
    if (conExtra) {
        const double d = (inizioCurva[0] - b.puntoExtra[0]) * std::cos(avanti) +
                         (inizioCurva[1] - b.puntoExtra[1]) * std::sin(avanti);
        conExtra = uscita ? d > 0 : d < 0;
    }
    // The piece from the lane shoulder point runs along the main line: on a
    // curved road it follows its arc, where a chord would leave a corner at
    // the end and cut into the road.
    const double* avvio = conExtra ? b.puntoExtra : nullptr;
    AcGePoint3dArray verticiChiusura;
    AcGeDoubleArray bulgeChiusura;
    if (avvio && !(uscita ? EstraiTrattoPolilinea(me, avvio, inizioCurva, verticiChiusura, bulgeChiusura, nullptr,
                                                  nullptr)
                          : EstraiTrattoPolilinea(me, inizioCurva, avvio, verticiChiusura, bulgeChiusura, nullptr,
                                                  nullptr))) {
        verticiChiusura.setLogicalLength(0);
        bulgeChiusura.setLogicalLength(0);
    }
    // The closing piece's bulges (straights without them) and its inner vertices.
    auto bulgeChiusa = [&](int k) { return k < bulgeChiusura.length() ? bulgeChiusura[k] : 0.0; };
    auto interniChiusura = [&]() {
        for (int k = 1; k + 1 < verticiChiusura.length(); ++k) {
            vertici.append(verticiChiusura[k]);
            bulge.append(bulgeChiusa(k));
        }
    };
    vertici.setLogicalLength(0);
    bulge.setLogicalLength(0);
    if (uscita) {
        if (avvio) {
            aggiungi(avvio, bulgeChiusa(0));
            interniChiusura();
        }
        // The curve up to the join (its arc cut there), then the inner arc.
        for (int i = 0; i <= arcoFinale; ++i) {
            ads_point p, q;
            punto(i, p);
            if (i < arcoFinale) punto(i + 1, q);
            else Copia(q, giunto);
            aggiungi(p, i < arcoFinale || unito ? bulgeArco(i, p, q) : 0.0);
        }
        // A curve that ends on the leg's line ends the outline there.
        if (sulRamo) {
            aggiungi(giunto, 0);
        } else {
            aggiungi(giunto, CalcolaBulge(false, x3, giunto, t2));
            aggiungi(t2, 0);
        }
    } else {
        if (!sulRamo) aggiungi(t2, CalcolaBulge(antiorario, x3, t2, giunto));
        // From the join (on the arc before arcoFinale) along the rest of the curve.
        if (!unito) aggiungi(t1, 0);
        else {
            ads_point q;
            punto(arcoFinale, q);
            aggiungi(giunto, bulgeArco(arcoFinale - 1, giunto, q));
        }
        for (int i = arcoFinale; i < n; ++i) {
            ads_point p, q;
            punto(i, p);
            if (i + 1 < n) punto(i + 1, q);
            aggiungi(p, i + 1 < n ? bulgeArco(i, p, q) : 0.0);
        }
        if (avvio) {
            bulge.last() = bulgeChiusa(0);
            interniChiusura();
            aggiungi(avvio, 0);
        }
    }
    return vertici.length() == bulge.length();
}

}  // namespace bordoesterno
