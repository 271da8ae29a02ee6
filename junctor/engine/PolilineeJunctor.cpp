#include "PolilineeJunctor.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Ombrix.h"
#include "QvEngineering.h"

namespace {

constexpr double kDuePi = 6.283185307179586;
constexpr double kMezzoPi = 1.5707963267948966;

void Copia(ads_point d, const double* s) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

void Sposta(const ads_point p, double angolo, double distanza, ads_point r) {
    double x = p[0] + distanza * std::cos(angolo);
    double y = p[1] + distanza * std::sin(angolo);
    r[0] = x;
    r[1] = y;
    r[2] = 0;
}

void Aggiungi(AcGePoint3dArray& v, AcGeDoubleArray& b, const ads_point p, double bulge) {
    v.append(AcGePoint3d(p[0], p[1], p[2]));
    b.append(bulge);
}

// The offset of a point of a segment starting at vertex a (its bulge and
// centre), the direction of a straight taken from a to b.
void OffsetSuSegmento(int lato, double d, const datipoli* a, const datipoli* b, const ads_point punto,
                      ads_point r) {
    if (a->bulge != 0) {
        ads_point c = {a->xc, a->yc, a->zc};
        OffsetPuntoArco(lato, d, a->bulge, c, punto, r);
    } else {
        ads_point pa = {a->x, a->y, a->z}, pb = {b->x, b->y, b->z};
        OffsetPuntoRetta(lato, d, pa, pb, punto, r);
    }
}

bool CopiaLista(const AcGePoint3dArray& v, const AcGeDoubleArray& b, datipoli** copia) {
    datipoli* testa = nullptr;
    datipoli* coda = nullptr;
    for (int i = 0; i < v.length(); ++i) {
        ads_point p = {v[i].x, v[i].y, v[i].z};
        if (!AggpuntoDATIPOLI(p, b[i], &testa, &coda)) {
            LiberaDATIPOLI(&testa);
            return false;
        }
    }
    *copia = testa;
    return true;
}

struct PuntoTratto {
    ads_point p;
    const datipoli* segmento;  // the segment of the list the point starts on
};

// From the foot at chainage c1 to the one at c2 (c1 <= c2), in list order.
std::vector<PuntoTratto> Tratto(const datipoli* lista, const ads_point piede1, double c1, const ads_point piede2,
                                double c2) {
    constexpr double eps = 1e-9;
    const datipoli* seg = lista;
    for (const datipoli* p = lista; p && p->next; p = p->next)
        if (p->prog <= c1 + eps) seg = p;
    std::vector<PuntoTratto> punti;
    PuntoTratto primo{};
    Copia(primo.p, piede1);
    primo.segmento = seg;
    punti.push_back(primo);
    for (const datipoli* p = seg->next; p; p = p->next) {
        if (p->prog >= c2 - eps) break;
        PuntoTratto t{};
        t.p[0] = p->x;
        t.p[1] = p->y;
        t.p[2] = p->z;
        t.segmento = p;
        punti.push_back(t);
    }
    PuntoTratto ultimo{};
    Copia(ultimo.p, piede2);
    punti.push_back(ultimo);
    return punti;
}

// One segment of an offset, from s to e: a straight, or an arc about c.
struct SegmentoOffset {
    double sx, sy, ex, ey, bulge, cx, cy;
    bool Arco() const { return bulge != 0; }
    double Raggio() const { return std::hypot(sx - cx, sy - cy); }
    // Whether a point of its line (its circle) lies on the segment, ends
    // included within a small tolerance.
    bool Contiene(double x, double y) const {
        constexpr double kMargine = 1e-9;
        if (!Arco()) {
            const double dx = ex - sx, dy = ey - sy, l2 = dx * dx + dy * dy;
            if (!(l2 > 0)) return false;
            const double t = ((x - sx) * dx + (y - sy) * dy) / l2;
            return t >= -kMargine && t <= 1 + kMargine;
        }
        const double ampiezza = 4 * std::atan(bulge);
        const double a0 = std::atan2(sy - cy, sx - cx);
        double d = std::remainder(std::atan2(y - cy, x - cx) - a0, kDuePi);
        if (ampiezza > 0 && d < 0) d += kDuePi;
        if (ampiezza < 0 && d > 0) d -= kDuePi;
        return std::fabs(d) <= std::fabs(ampiezza) + kMargine && d * ampiezza >= -kMargine;
    }
};

// The crossings of the lines (circles) of two segments.
std::vector<std::pair<double, double>> IncrociLinee(const SegmentoOffset& a, const SegmentoOffset& b) {
    std::vector<std::pair<double, double>> r;
    auto rettaCerchio = [&r](const SegmentoOffset& l, double cx, double cy, double raggio) {
        const double dx = l.ex - l.sx, dy = l.ey - l.sy, l2 = dx * dx + dy * dy;
        if (!(l2 > 0)) return;
        const double fx = l.sx - cx, fy = l.sy - cy;
        const double bb = 2 * (fx * dx + fy * dy), cc = fx * fx + fy * fy - raggio * raggio;
        const double disc = bb * bb - 4 * l2 * cc;
        if (disc < 0) return;
        for (double segno : {-1.0, 1.0}) {
            const double t = (-bb + segno * std::sqrt(disc)) / (2 * l2);
            r.emplace_back(l.sx + t * dx, l.sy + t * dy);
        }
    };
    if (!a.Arco() && !b.Arco()) {
        const double ax = a.ex - a.sx, ay = a.ey - a.sy, bx = b.ex - b.sx, by = b.ey - b.sy;
        const double den = ax * by - ay * bx;
        if (std::fabs(den) < 1e-12 * std::hypot(ax, ay) * std::hypot(bx, by)) return r;
        const double t = ((b.sx - a.sx) * by - (b.sy - a.sy) * bx) / den;
        r.emplace_back(a.sx + t * ax, a.sy + t * ay);
    } else if (!a.Arco()) {
        rettaCerchio(a, b.cx, b.cy, b.Raggio());
    } else if (!b.Arco()) {
        rettaCerchio(b, a.cx, a.cy, a.Raggio());
    } else {
        const double ra = a.Raggio(), rb = b.Raggio();
        const double dx = b.cx - a.cx, dy = b.cy - a.cy, d = std::hypot(dx, dy);
        if (!(d > 0) || d > ra + rb || d < std::fabs(ra - rb)) return r;
        const double l = (ra * ra - rb * rb + d * d) / (2 * d), h = std::sqrt(std::fmax(ra * ra - l * l, 0.0));
        const double mx = a.cx + l * dx / d, my = a.cy + l * dy / d;
        r.emplace_back(mx + h * dy / d, my - h * dx / d);
        r.emplace_back(mx - h * dy / d, my + h * dx / d);
    }
    return r;
}

// The direction of a segment of the input at its start (inizio) or its end.
double DirezioneSegmento(const datipoli* a, const datipoli* b, bool inizio) {
    const double corda = std::atan2(b->y - a->y, b->x - a->x);
    // An arc leaves its chord by half its sweep, and meets it again so.
    const double mezzo = 2 * std::atan(a->bulge);
    return inizio ? corda - mezzo : corda + mezzo;
}

}  // namespace

double CalcolaBulge(bool antiorario, const ads_point centro, const ads_point inizio, const ads_point fine) {
    double delta = acutAngle(centro, fine) - acutAngle(centro, inizio);
    if (delta < 0) delta += kDuePi;
    return antiorario ? std::tan(delta / 4) : -std::tan((kDuePi - delta) / 4);
}

void VerificaLayer(AcDbDatabase* database, const wchar_t* layer) {
    if (!layer) return;
    wchar_t nome[256];
    std::wcsncpy(nome, layer, 255);
    nome[255] = 0;
    ITableUtils* tabelle = Ombrix::GetTableUtils();
    ZylLayerID id;
    if (tabelle->CercaLayer(nome, id, ZylDatabase(database))) {
        tabelle->SetFlagLayer(id, ZYL_LAYER_SPENTO, 0);
        tabelle->SetFlagLayer(id, ZYL_LAYER_CONGELATO, 0);
        tabelle->SetFlagLayer(id, ZYL_LAYER_BLOCCATO, 0);
    } else {
        tabelle->CreaLayer(nome, CADDatoArray(), id, ZylDatabase(database));
    }
}

bool AggiungiAModelSpace(AcDbEntity* entita, AcDbObjectId& id, const wchar_t* layer) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!entita || !db) return false;
    // A layer that cannot be made (a name no layer may have) draws nothing.
    if (layer) {
        VerificaLayer(db, layer);
        if (entita->setLayer(layer, true) != Acad::eOk) return false;
    }
    AcApDocument* doc = acDocManager->document(db);
    bool bloccato = acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true) == Acad::eOk;
    bool fatto = false;
    AcDbBlockTable* tabella = nullptr;
    if (db->getBlockTable(tabella, AcDb::kForRead) == Acad::eOk) {
        AcDbBlockTableRecord* record = nullptr;
        Acad::ErrorStatus es = tabella->getAt(ACDB_MODEL_SPACE, record, AcDb::kForWrite);
        tabella->close();
        if (es == Acad::eOk) {
            if (record->appendAcDbEntity(id, entita) == Acad::eOk) {
                entita->close();
                fatto = true;
            }
            record->close();
        }
    }
    if (bloccato) acDocManager->unlockDocument(doc);
    return fatto;
}

AcDb2dPolyline* CreaPolilinea(const AcGePoint3dArray& vertici, const AcGeDoubleArray& bulge) {
    return new AcDb2dPolyline(AcDb::k2dSimplePoly, vertici, 0, false, 0, 0, &bulge);
}

void OffsetPuntoRetta(int lato, double distanza, const ads_point da, const ads_point a, const ads_point punto,
                      ads_point risultato) {
    Sposta(punto, acutAngle(da, a) - kMezzoPi, lato == kLatoOffsetDestro ? distanza : -distanza, risultato);
}

void OffsetPuntoArco(int lato, double distanza, double bulge, const ads_point centro, const ads_point punto,
                     ads_point risultato) {
    bool destro = lato == kLatoOffsetDestro;
    bool versoCentro = (bulge < 0 && !destro) || (bulge >= 0 && destro);
    Sposta(punto, acutAngle(punto, centro), versoCentro ? -distanza : distanza, risultato);
}

bool PuntiUguali(const ads_point a, const ads_point b) {
    return std::fabs(a[0] - b[0]) < 0.01 && std::fabs(a[1] - b[1]) < 0.01;
}

bool OffsetPolilinea(int lato, double distanza, const datipoli* lista, AcDb2dPolyline** polilinea, double minimo,
                     datipoli** copia) {
    if (!lista) return false;
    AcGePoint3dArray vertici(0, 8);
    AcGeDoubleArray bulge(0, 8);
    if (lista->next) {
        double segno = lato == kLatoOffsetDestro ? 1.0 : -1.0;
        const datipoli* a = lista;
        const datipoli* ultimoA = nullptr;  // start of the last kept segment
        const datipoli* ultimoB = nullptr;  // and its end
        ads_point finePrec = {0, 0, 0};
        // A vertex closer than the minimum to A is dropped, but the segment
        // that leaves it goes on from A with its own arc: A keeps its place
        // and takes the dropped vertex's bulge and centre. A kept its own,
        // that of the segment of no length, and an arc that followed a
        // vertex drawn twice was offset as the straight between its ends (the
        // drop island's base, read back for the triangular islands, lost its
        // arc round the base and no island found the main edge). Two copies,
        // so that the last kept segment's start is never overwritten.
        datipoli tenuti[2] = {};
        for (const datipoli* b = lista->next; b; b = b->next) {
            ads_point pa = {a->x, a->y, a->z}, pb = {b->x, b->y, b->z};
            if (acutDistance(pa, pb) < minimo) {
                datipoli& t = ultimoA == &tenuti[0] ? tenuti[1] : tenuti[0];
                const datipoli da = *a;
                t = da;
                t.bulge = b->bulge;
                t.raggio = b->raggio;
                t.xc = b->xc;
                t.yc = b->yc;
                t.zc = b->zc;
                t.next = b->next;
                a = &t;
                continue;
            }
            ads_point s, e;
            OffsetSuSegmento(lato, distanza, a, b, pa, s);
            OffsetSuSegmento(lato, distanza, a, b, pb, e);
            if (ultimoA && !PuntiUguali(finePrec, s)) {
                // The corner's sense: the offset lies outside a corner that
                // turns away from it (an arc about the vertex joins the two
                // offset segments) and inside one that turns towards it,
                // where the two overlap: they are cut back to their
                // crossing, else each vertex of a curve drawn as chords
                // left a small loop on the offset's inner side.
                const double svolta =
                    std::remainder(DirezioneSegmento(a, b, true) - DirezioneSegmento(ultimoA, ultimoB, false), kDuePi);
                bool tagliato = false;
                if (segno * svolta < 0 && vertici.length() > 0) {
                    const AcGePoint3d& inizioPrec = vertici.last();
                    const SegmentoOffset prec{inizioPrec.x, inizioPrec.y, finePrec[0], finePrec[1], bulge.last(),
                                              ultimoA->xc, ultimoA->yc};
                    const SegmentoOffset cur{s[0], s[1], e[0], e[1], a->bulge, a->xc, a->yc};
                    double migliore = 0;
                    for (const auto& [x, y] : IncrociLinee(prec, cur)) {
                        if (!prec.Contiene(x, y) || !cur.Contiene(x, y)) continue;
                        const double d = std::hypot(x - pa[0], y - pa[1]);
                        if (tagliato && d >= migliore) continue;
                        migliore = d;
                        tagliato = true;
                        s[0] = x;
                        s[1] = y;
                    }
                    if (tagliato && prec.Arco()) {
                        const ads_point c = {ultimoA->xc, ultimoA->yc, 0},
                                        da = {inizioPrec.x, inizioPrec.y, 0};
                        bulge.setAt(bulge.length() - 1, CalcolaBulge(prec.bulge > 0, c, da, s));
                    }
                }
                if (!tagliato)
                    Aggiungi(vertici, bulge, finePrec, segno * std::tan(AngMin3P(s, pa, finePrec) / 4));
                else if (a->bulge != 0) {
                    // The arc from the crossing on.
                    const ads_point c = {a->xc, a->yc, 0};
                    Aggiungi(vertici, bulge, s, CalcolaBulge(a->bulge > 0, c, s, e));
                    Copia(finePrec, e);
                    ultimoA = a;
                    ultimoB = b;
                    a = b;
                    continue;
                }
            }
            Aggiungi(vertici, bulge, s, a->bulge);
            Copia(finePrec, e);
            ultimoA = a;
            ultimoB = b;
            a = b;
        }
        const datipoli* ultimo = lista;
        while (ultimo->next) ultimo = ultimo->next;
        // The end point: with the last kept segment's arc, or straight along
        // the last pair of vertices walked.
        const datipoli* da = a != ultimo ? a : (ultimoA ? ultimoA : lista);
        ads_point pu = {ultimo->x, ultimo->y, ultimo->z}, fine;
        if (ultimoA && ultimoA->bulge != 0) {
            OffsetSuSegmento(lato, distanza, ultimoA, ultimo, pu, fine);
        } else {
            ads_point pd = {da->x, da->y, da->z};
            OffsetPuntoRetta(lato, distanza, pd, pu, pu, fine);
        }
        Aggiungi(vertici, bulge, fine, ultimo->bulge);
    }
    if (copia && !CopiaLista(vertici, bulge, copia)) return false;
    if (polilinea) *polilinea = CreaPolilinea(vertici, bulge);
    return true;
}

bool EstraiTrattoPolilinea(const datipoli* lista, const ads_point a, const ads_point b, AcGePoint3dArray& vertici,
                           AcGeDoubleArray& bulge, AcDb2dPolyline** polilinea, datipoli** copia) {
    if (!lista) return false;
    double lunghezza = 0;
    ProgDATIPOLI(const_cast<datipoli*>(lista), 0, &lunghezza);
    ads_point fa, fb, ca, cb;
    double da = 0, db = 0, progA = 0, progB = 0;
    if (!DistPPoly(lista, a, &da, fa, &progA, nullptr, ca, nullptr, 0)) return false;
    if (!DistPPoly(lista, b, &db, fb, &progB, nullptr, cb, nullptr, 0)) return false;
    bool diretto = progB > progA;
    std::vector<PuntoTratto> punti = diretto ? Tratto(lista, fa, progA, fb, progB) : Tratto(lista, fb, progB, fa, progA);
    std::vector<double> b1(punti.size(), 0.0);
    for (size_t i = 0; i + 1 < punti.size(); ++i) {
        const datipoli* s = punti[i].segmento;
        if (s->bulge != 0) {
            ads_point c = {s->xc, s->yc, s->zc};
            b1[i] = CalcolaBulge(s->bulge >= 0, c, punti[i].p, punti[i + 1].p);
        }
    }
    AcGePoint3dArray v(0, 8);
    AcGeDoubleArray bl(0, 8);
    size_t n = punti.size();
    for (size_t j = 0; j < n; ++j) {
        if (diretto) {
            Aggiungi(v, bl, punti[j].p, b1[j]);
        } else {
            // Reversed: each segment keeps its arc with the sense turned.
            Aggiungi(v, bl, punti[n - 1 - j].p, j + 1 < n ? -b1[n - 2 - j] : 0.0);
        }
    }
    if (v.length() == 0 || v.length() != bl.length()) return false;
    vertici = v;
    bulge = bl;
    if (polilinea) *polilinea = CreaPolilinea(v, bl);
    if (copia) {
        if (!CopiaLista(v, bl, copia)) return false;
        ProgDATIPOLI(*copia, 0, &lunghezza);
    }
    return true;
}

void PuntiPerpendicolari(double distanza, const ads_point a, const ads_point b, ads_point uscita1,
                         ads_point uscita2) {
    double theta = acutAngle(b, a) + 1.570796325;
    double dx = distanza * std::cos(theta), dy = distanza * std::sin(theta);
    uscita1[0] = a[0] - dx;
    uscita1[1] = a[1] - dy;
    uscita2[0] = b[0] - dx;
    uscita2[1] = b[1] - dy;
}

double DistanzaAProgressiva(const datipoli* lista1, const datipoli* lista2, double progressiva) {
    ads_point p1, p2;
    if (XYdaProgsuDatiPoli(lista1, progressiva, p1, nullptr) != 0) return -1;
    if (XYdaProgsuDatiPoli(lista2, progressiva, p2, nullptr) != 0) return -1;
    return std::fabs(acutDistance(p1, p2));
}

bool PolilineaDuePunti(const ads_point a, const ads_point b, datipoli** testa) {
    datipoli* coda = *testa;
    while (coda && coda->next) coda = coda->next;
    AggpuntoDATIPOLI(a, 0, testa, &coda);
    AggpuntoDATIPOLI(b, 0, testa, &coda);
    return true;
}

int ProvaOffsetPolilinea(const ads_name entita) {
    datipoli* lista = nullptr;
    if (!LeggiDATIPOLI(entita, &lista, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
        return 0;
    AcDb2dPolyline* polilinea = nullptr;
    datipoli* copia = nullptr;
    if (OffsetPolilinea(kLatoOffsetDestro, 4.3, lista, &polilinea, 0.001, &copia)) {
        AcDbObjectId id;
        if (!AggiungiAModelSpace(polilinea, id, nullptr)) delete polilinea;
    }
    LiberaDATIPOLI(&copia);
    LiberaDATIPOLI(&lista);
    return 1;
}
