/*
 * Builds test road drawings from a Strada description and draws them. The layout functions
 * (Rettilineo, Curva, Spirale) fill a Strada's axis as vertices with bulges. PolilineeDi turns it
 * into the axis plus edges offset from it, each carrying an extended-data chain. Disegna then
 * reshapes each edge as the Strada asks (reversed, chorded, doubled vertices, lightweight, split)
 * and adds it to model space. Segment lengths, tangents and arc centres come from GeometryChecker,
 * and PuntoAsse walks the axis by distance for both PuntoSu and IsolaTratto.
 */
#include "RoadGenerator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "DatiEstesi.h"
#include "DatiPoli.h"
#include "ICTRACCIATO.h"
#include "SpazioModello.h"
#include "TracciatoDatiEstesi.h"

namespace roads {

// The chain is a Catena, so the caller's unique_ptr releases it with acutRelRb. The kind precedes
// the owner text, both as 1000 strings after the application name.
Catena DatiPolilinea(const std::wstring& kind, const std::wstring& proprietario) {
    // One item of another group code stands between the application name
    // and the kind, as the suite writes it.
    return Catena(acutBuildList(1001, kAppPolilinee, 1070, 1, 1000, kind.c_str(), 1000, proprietario.c_str(), RTNONE));
}

// Each vertex is appended at z 0 with its bulge through the head and tail pointers. An empty input
// leaves the head null.
datipoli* ListaDi(const std::vector<Vertex>& vertici) {
    datipoli* testa = nullptr;
    datipoli* coda = nullptr;
    for (const Vertex& v : vertici) {
        ads_point p = {v.x, v.y, 0};
        AggpuntoDATIPOLI(p, v.bulge, &testa, &coda);
    }
    return testa;
}

Catena DatiTracciato(const Strada& s) {
    datipoli* testa = ListaDi(s.asse);
    ICTRACCIATO* t = nullptr;
    // The alignment is built only from two or more vertices. The vertex list is freed right after
    // construction on both paths, so the throw below leaks nothing.
    if (testa && testa->next)
        t = s.nomeInterno.empty() ? ICTRACCIATO_Constructor::Alloca(testa, s.progIniziale)
                                  : new ICTRACCIATO(testa, s.progIniziale, CString(s.nomeInterno.c_str()));
    LiberaDATIPOLI(&testa);
    if (!t) throw std::invalid_argument("axis with fewer than two vertices");
    t->SetDato(CDato(QV_DATO_NOME_TRACCIATO, s.nome.c_str()), 1);
    // Each record goes into the list its number selects, as one element at its chainage with every
    // (code, value) pair set on it. An unknown list releases the alignment before throwing.
    for (const Record& r : s.records) {
        ICLISTADATI* lista = t->getListaDati(r.lista);
        if (!lista) {
            ICTRACCIATO_Costructor::Libera(&t, 1);
            throw std::invalid_argument("record of a list the alignment does not keep");
        }
        ICELEMENTODATI* e = lista->aggiungi(r.prog);
        for (const auto& [codice, valore] : r.valori) e->SetDato(CDato(codice, valore), 1);
    }
    for (const Profilo& p : s.profili) {
        ICPROFILO* profilo = ICPROFILO::Alloca();
        profilo->SetDato(CDato(QV_DATO_NOME_PROFILO, p.nome.c_str()));
        for (const auto& [prog, quota] : p.vertici) profilo->aggiungiVertice(prog, quota);
        t->aggiungiProfilo(profilo);
    }
    // The encoding reads the alignment, so it must come before the release on the next line.
    Catena c(vplat::CodificaTracciato(*t));
    ICTRACCIATO_Costructor::Libera(&t, 1);
    return c;
}

// Bulges are copied unchanged: an arc's bulge depends only on its sweep, and a concentric offset
// keeps the sweep.
std::vector<Vertex> Offset(const std::vector<Vertex>& asse, double d) {
    geomcheck::GeometryChecker g(asse);
    std::vector<Vertex> out;
    for (std::size_t i = 0; i < asse.size(); ++i) {
        // Only inner vertices are checked (tolerance 1e-9), because the first and last have a
        // single tangent.
        if (i > 0 && i + 1 < asse.size() && !g.Tangential(i, 1e-9))
            throw std::invalid_argument("axis not tangential at an inner vertex");
        // The last vertex has no outgoing segment, so it uses its incoming tangent. Example:
        // heading east (dir 0) with d = 2, the point moves to (x, y − 2), south, to the right of
        // travel.
        double dir = i + 1 < asse.size() ? g.TangentOut(i) : g.TangentIn(i);
        // The right-hand normal of the direction of travel.
        out.push_back({asse[i].x + d * std::sin(dir), asse[i].y - d * std::cos(dir), asse[i].bulge});
        if (i + 1 < asse.size()) {
            auto s = g.Segment(i);
            // A left-turning arc has its centre on the left: the right offset grows it.
            double r = s.isArc ? s.radius + (s.sweep > 0 ? d : -d) : 1;
            if (r <= 0) throw std::invalid_argument("arc too tight for the offset");
        }
    }
    return out;
}

namespace {

// The axis point and direction at a distance along it (past its end, on
// the last segment prolonged).
void PuntoAsse(const std::vector<Vertex>& asse, const geomcheck::GeometryChecker& g, double t, double& x, double& y,
               double& dir) {
    // Whole segments are skipped while t lies beyond them, but never the last one. A t past the
    // end then gives f > 1, prolonging that segment, and a negative t gives f < 0 on the first.
    // With fewer than two vertices nothing is written to x, y or dir.
    double percorsa = 0;
    for (std::size_t i = 0; i + 1 < asse.size(); ++i) {
        const geomcheck::Arc s = g.Segment(i);
        if (t > percorsa + s.length && i + 2 < asse.size()) {
            percorsa += s.length;
            continue;
        }
        // A zero-length segment uses f = 0, its start point. Example: t = 14 after a 10 m first
        // segment that is 8 m long in the next gives f = 0.5.
        const double f = s.length > 0 ? (t - percorsa) / s.length : 0;
        if (!s.isArc) {
            x = asse[i].x + f * (asse[i + 1].x - asse[i].x);
            y = asse[i].y + f * (asse[i + 1].y - asse[i].y);
            dir = g.TangentOut(i);
        } else {
            // The start vertex is rotated about the centre by the fraction of the sweep, and the
            // heading turns by the same angle.
            const double ang = s.sweep * f, rx = asse[i].x - s.centre.x, ry = asse[i].y - s.centre.y;
            x = s.centre.x + rx * std::cos(ang) - ry * std::sin(ang);
            y = s.centre.y + rx * std::sin(ang) + ry * std::cos(ang);
            dir = g.TangentOut(i) + ang;
        }
        return;
    }
}

}  // namespace

void PuntoSu(const std::vector<Vertex>& linea, double distanza, double& x, double& y, double& direzione) {
    PuntoAsse(linea, geomcheck::GeometryChecker(linea), distanza, x, y, direzione);
}

// Example: da = 20, a = 30 draws from 0 to 30 at full width up to 20, tapering to zero at 30. With
// da = 30, a = 20 it draws from 20 to the axis end, zero at 20 and full from 30.
std::vector<Vertex> IsolaRastremata(const std::vector<Vertex>& asse, double distanza, double da, double a) {
    const double lunghezza = geomcheck::GeometryChecker(asse).Length();
    // Full width beyond da, none at a, evenly between.
    return a < da ? IsolaTratto(asse, distanza, a, lunghezza, da - a, 0)
                  : IsolaTratto(asse, distanza, 0, a, 0, a - da);
}

std::vector<Vertex> IsolaTratto(const std::vector<Vertex>& asse, double distanza, double da, double a,
                                double rastremaDa, double rastremaA) {
    geomcheck::GeometryChecker g(asse);
    std::vector<Vertex> out;
    // Points fall every metre from da, the last clamped to a. Example: da = 0, a = 2.5 gives passi
    // 3 and t = 0, 1, 2, 2.5. When a ≤ da − 1 the loop does not run and the result is empty.
    const int passi = static_cast<int>(std::ceil(a - da));
    for (int k = 0; k <= passi; ++k) {
        const double t = std::min(a, da + k);
        double quota = 1.0;
        // The two ramps are combined by their minimum and clamped to [0, 1], so the width reaches
        // 0 at a tapered end and never exceeds distanza. Points carry bulge 0: the edge is drawn
        // as straight pieces.
        if (rastremaDa > 0) quota = std::min(quota, (t - da) / rastremaDa);
        if (rastremaA > 0) quota = std::min(quota, (a - t) / rastremaA);
        double x = 0, y = 0, dir = 0;
        PuntoAsse(asse, g, t, x, y, dir);
        const double d = distanza * std::clamp(quota, 0.0, 1.0);
        out.push_back({x + d * std::sin(dir), y - d * std::cos(dir), 0});
    }
    return out;
}

std::vector<Polilinea> PolilineeDi(const Strada& s) {
    std::vector<Polilinea> out;
    // The axis goes first with an empty kind, which Disegna uses to tell it from the edges. Ids
    // come back in this order.
    out.push_back({kLayerAssi, L"", s.asse, DatiTracciato(s)});
    std::wstring proprietario = s.proprietarioVuoto ? L"" : s.nome;
    struct Bordo {
        const wchar_t* kind;
        const wchar_t* layer;
        double offset;
    };
    // Positive offsets lie right of the axis and negative ones left. Shoulders lie beyond the
    // edges by their own widths.
    std::vector<Bordo> bordi = {
        {L"CDX", kLayerCigli, s.semiDx},
        {L"CSX", kLayerCigli, -s.semiSx},
        {L"BDX", kLayerBanchine, s.semiDx + s.banchinaDx},
        {L"BSX", kLayerBanchine, -(s.semiSx + s.banchinaSx)},
    };
    if (s.semiIsola > 0) {
        bordi.push_back({L"CIDX", kLayerCigli, s.semiIsola});
        bordi.push_back({L"CISX", kLayerCigli, -s.semiIsola});
    }
    for (const Bordo& b : bordi) {
        const std::wstring kind = b.kind;
        // Given island vertices replace the computed offset only for CIDX and CISX, and only when
        // non-empty. The other kinds always offset the axis.
        const std::vector<Vertex>& proprio = kind == L"CIDX" ? s.isolaDx : kind == L"CISX" ? s.isolaSx : s.asse;
        const bool dato = (kind == L"CIDX" || kind == L"CISX") && !proprio.empty();
        out.push_back(
            {b.layer, b.kind, dato ? proprio : Offset(s.asse, b.offset), DatiPolilinea(b.kind, proprietario)});
    }
    // Extra island pieces are appended after every other polyline, whether or not semiIsola is
    // positive.
    for (const auto& [kind, pezzi] : {std::pair{L"CIDX", &s.pezziIsolaDx}, std::pair{L"CISX", &s.pezziIsolaSx}})
        for (const std::vector<Vertex>& pezzo : *pezzi)
            out.push_back({kLayerCigli, kind, pezzo, DatiPolilinea(kind, proprietario)});
    return out;
}

Strada Rettilineo(const std::wstring& nome, Vertex da, Vertex a) {
    Strada s;
    s.nome = nome;
    s.asse = {{da.x, da.y, 0}, {a.x, a.y, 0}};
    return s;
}

Strada Curva(const std::wstring& nome, Vertex inizio, double rettifilo, double raggio, double angolo,
             double rettifiloFinale) {
    Strada s;
    s.nome = nome;
    // The curve starts heading east. The centre lies straight above or below the straight's end,
    // at (x1, cy).
    double x1 = inizio.x + rettifilo, y1 = inizio.y;
    // The arc's centre lies on the side it turns to.
    double cy = y1 + (angolo > 0 ? raggio : -raggio);
    // a0 is the start point's angle seen from the centre. Example: R = 100, angolo = π/2 gives cy
    // = y1 + 100, a0 = −π/2 and an end at (x1 + 100, y1 + 100) heading north. With angolo = 0 the
    // arc's end vertex coincides with its start.
    double a0 = angolo > 0 ? -std::acos(-1.0) / 2 : std::acos(-1.0) / 2;
    double x2 = x1 + raggio * (std::cos(a0 + angolo) - std::cos(a0));
    double y2 = cy + raggio * std::sin(a0 + angolo);
    s.asse = {{inizio.x, inizio.y, 0},
              {x1, y1, std::tan(angolo / 4)},
              {x2, y2, 0},
              {x2 + rettifiloFinale * std::cos(angolo), y2 + rettifiloFinale * std::sin(angolo), 0}};
    return s;
}

Strada Spirale(const std::wstring& nome, Vertex inizio, double rettifilo, double parametro, double raggio,
               double angolo, double rettifiloFinale, double passo) {
    Strada s;
    s.nome = nome;
    // The curve turns by angolo after the clothoid's own turn. With A = 60, R = 100 the clothoid
    // is 36 long and turns 36 / 200 = 0.18 rad.
    const double senso = angolo > 0 ? 1 : -1;
    double x = inizio.x + rettifilo, y = inizio.y, dir = 0;
    s.asse = {{inizio.x, inizio.y, 0}};
    s.elementi = {0};
    // An arc of signed curvature k over a length l from the current point.
    auto Arco = [&](double k, double l) {
        const double delta = k * l;
        // The chord runs along the mean heading dir + δ/2 with length 2·sin(δ/2)/k. A near-zero
        // turn uses the arc length instead, avoiding division by a vanishing k.
        const double corda = std::fabs(delta) > 1e-12 ? 2 * std::sin(delta / 2) / k : l;
        s.asse.push_back({x, y, std::tan(delta / 4)});
        x += corda * std::cos(dir + delta / 2);
        y += corda * std::sin(dir + delta / 2);
        dir += delta;
    };
    s.elementi.push_back(1);  // the clothoid's first arc starts at the straight's end
    const double lunghezza = parametro * parametro / raggio;
    const int pezzi = std::max(1, static_cast<int>(std::ceil(lunghezza / passo)));
    const double l = lunghezza / pezzi;
    // Each piece uses the clothoid's curvature at its midpoint s = (j + 0.5)·l, k = s / A². The
    // summed turns equal L² / (2A²) exactly.
    for (int j = 0; j < pezzi; ++j) Arco(senso * (j + 0.5) * l / (parametro * parametro), l);
    // After the clothoid the axis size is the index the circular arc's vertex will take. Example:
    // A = 60, R = 100, passo = 2 gives 18 pieces, elementi {0, 1, 19, 20, 21} and 22 vertices.
    s.elementi.push_back(s.asse.size());
    Arco(senso / raggio, raggio * std::fabs(angolo));
    s.elementi.push_back(s.asse.size());
    // This vertex ends the circular arc and starts the final straight, hence bulge 0.
    s.asse.push_back({x, y, 0});
    s.asse.push_back({x + rettifiloFinale * std::cos(dir), y + rettifiloFinale * std::sin(dir), 0});
    s.elementi.push_back(s.asse.size() - 1);
    return s;
}

namespace {

// The points of one element of a polyline (vertices da to a) as chords of
// equal length, at most `corda`, taken along it: the last point left out.
void CordeDi(const std::vector<Vertex>& v, std::size_t da, std::size_t a, double corda, std::vector<Vertex>& out) {
    const std::vector<Vertex> pezzo(v.begin() + da, v.begin() + a + 1);
    bool dritto = true;
    // Only bulges before the last vertex matter, since the last starts the next element.
    for (std::size_t k = 0; k + 1 < pezzo.size(); ++k) dritto = dritto && pezzo[k].bulge == 0;
    if (dritto) {
        for (std::size_t k = 0; k + 1 < pezzo.size(); ++k) out.push_back({pezzo[k].x, pezzo[k].y, 0});
        return;
    }
    const double lunghezza = geomcheck::GeometryChecker(pezzo).Length();
    // The 1e-9 keeps an exact multiple from gaining a chord through rounding: length 10 with corda
    // 2 gives 5, not 6. The points are spaced lunghezza / n apart from the element's start.
    const int n = std::max(1, static_cast<int>(std::ceil(lunghezza / corda - 1e-9)));
    for (int j = 0; j < n; ++j) {
        double x = 0, y = 0, dir = 0;
        PuntoSu(pezzo, lunghezza * j / n, x, y, dir);
        out.push_back({x, y, 0});
    }
}

// A polyline cut in two at a distance along it: the part before (ending on
// the cut) and the part after (starting on it).
std::pair<std::vector<Vertex>, std::vector<Vertex>> Spezza(const std::vector<Vertex>& v, double a) {
    std::vector<Vertex> prima, dopo;
    double percorso = 0;
    for (std::size_t k = 0; k + 1 < v.size(); ++k) {
        const Vertex& p = v[k];
        const Vertex& q = v[k + 1];
        const double c = std::hypot(q.x - p.x, q.y - p.y);
        const double ampiezza = 4 * std::atan(p.bulge);
        // The radius follows from chord and sweep: a 10 m chord with sweep π/2 gives r ≈ 7.07 and
        // an arc length ≈ 11.1.
        const double r = p.bulge != 0 ? c / (2 * std::sin(std::fabs(ampiezza) / 2)) : 0;
        const double l = p.bulge != 0 ? r * std::fabs(ampiezza) : c;
        // Only the first segment strictly containing a cuts. When a is ≤ 0, at or past the end, or
        // exactly on a vertex, nothing is cut: dopo stays empty and every vertex stays in prima.
        // Example: the straight (0,0)–(10,0) cut at 4 gives {(0,0),(4,0)} and {(4,0),(10,0)}.
        if (dopo.empty() && percorso + l > a && a > percorso) {
            const double t = (a - percorso) / l;
            Vertex x{};
            if (p.bulge == 0) {
                x = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), 0};
            } else {
                const double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
                const double h = r * std::cos(ampiezza / 2) * (p.bulge > 0 ? 1 : -1);
                // The centre lies h along the chord's left normal from its midpoint. A positive
                // bulge turns left, so its centre is on the left.
                const double cx = mx - h * (q.y - p.y) / c, cy = my + h * (q.x - p.x) / c;
                const double a0 = std::atan2(p.y - cy, p.x - cx) + ampiezza * t;
                x = {cx + r * std::cos(a0), cy + r * std::sin(a0), 0};
            }
            // Each side keeps its share of the sweep as the bulge tan(share/4), so both halves
            // follow the original arc.
            prima.push_back({p.x, p.y, p.bulge != 0 ? std::tan(ampiezza * t / 4) : 0});
            prima.push_back({x.x, x.y, 0});
            dopo.push_back({x.x, x.y, p.bulge != 0 ? std::tan(ampiezza * (1 - t) / 4) : 0});
        } else {
            (dopo.empty() ? prima : dopo).push_back(p);
        }
        percorso += l;
    }
    (dopo.empty() ? prima : dopo).push_back(v.back());
    return {prima, dopo};
}

}  // namespace

std::vector<AcDbObjectId> Disegna(const Strada& strada, AcDbDatabase* database) {
    std::vector<Polilinea> polilinee = PolilineeDi(strada);
    // The three road layers are passed before any entity is added.
    SpazioModello modello(database, {kLayerAssi, kLayerCigli, kLayerBanchine});
    std::vector<AcDbObjectId> ids;
    for (Polilinea& p : polilinee) {
        // Reversed vertex k starts the original segment size − 2 − k, so it takes that segment's
        // bulge negated. Example: bulges b0, b1, 0 become −b1, −b0, 0.
        if (p.kind.empty() && strada.asseControVerso) {
            std::vector<Vertex> v(p.vertici.rbegin(), p.vertici.rend());
            for (std::size_t k = 0; k < v.size(); ++k)
                v[k].bulge = k + 1 < v.size() ? -p.vertici[v.size() - 2 - k].bulge : 0;
            p.vertici = v;
        }
        // Element indices refer to axis vertices. They apply only to an edge with as many vertices
        // as the axis, that is one offset from it one for one. CordeDi leaves out each element's
        // end, so the final vertex is appended here.
        if (!p.kind.empty() && strada.corda > 0 && !strada.elementi.empty() &&
            p.vertici.size() == strada.asse.size()) {
            std::vector<Vertex> v;
            for (std::size_t k = 0; k + 1 < strada.elementi.size(); ++k)
                CordeDi(p.vertici, strada.elementi[k], strada.elementi[k + 1], strada.corda, v);
            v.push_back({p.vertici.back().x, p.vertici.back().y, 0});
            p.vertici = v;
        } else if (!p.kind.empty() && strada.corda > 0) {
            std::vector<Vertex> v;
            for (std::size_t k = 0; k < p.vertici.size(); ++k) {
                const Vertex& a = p.vertici[k];
                if (a.bulge == 0 || k + 1 == p.vertici.size()) {
                    v.push_back({a.x, a.y, 0});
                    continue;
                }
                const Vertex& b = p.vertici[k + 1];
                // The arc's centre and sweep from its chord and bulge.
                const double ampiezza = 4 * std::atan(a.bulge);
                const double c = std::hypot(b.x - a.x, b.y - a.y), r = c / (2 * std::sin(std::fabs(ampiezza) / 2));
                const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
                const double h = r * std::cos(ampiezza / 2) * (a.bulge > 0 ? 1 : -1);
                const double cx = mx - h * (b.y - a.y) / c, cy = my + h * (b.x - a.x) / c;
                const int n = std::max(1, static_cast<int>(std::ceil(r * std::fabs(ampiezza) / strada.corda)));
                const double a0 = std::atan2(a.y - cy, a.x - cx);
                for (int j = 0; j < n; ++j) {
                    const double t = a0 + ampiezza * j / n;
                    v.push_back({cx + r * std::cos(t), cy + r * std::sin(t), 0});
                }
            }
            p.vertici = v;
        }
        if (!p.kind.empty() && strada.forma == Strada::Forma::kControVerso) {
            std::vector<Vertex> v(p.vertici.rbegin(), p.vertici.rend());
            for (std::size_t k = 0; k < v.size(); ++k)
                v[k].bulge = k + 1 < v.size() ? -p.vertici[v.size() - 2 - k].bulge : 0;
            p.vertici = v;
        } else if (!p.kind.empty() && strada.forma == Strada::Forma::kVerticiDoppi) {
            std::vector<Vertex> v;
            for (const Vertex& x : p.vertici) {
                v.push_back({x.x, x.y, 0});
                v.push_back(x);
            }
            p.vertici = v;
        }
        auto Aggiungi = [&](const std::vector<Vertex>& vertici, resbuf* dati) {
            // Only edges become lightweight polylines. The axis is always an old-style 2D
            // polyline.
            if (!p.kind.empty() && strada.forma == Strada::Forma::kLeggere) {
                auto* leggera = new AcDbPolyline();
                for (const Vertex& v : vertici) leggera->addVertexAt(leggera->numVerts(), AcGePoint2d(v.x, v.y), v.bulge);
                return modello.Aggiungi(leggera, p.layer, dati);
            }
            AcGePoint3dArray punti;
            AcGeDoubleArray bulge;
            for (const Vertex& v : vertici) {
                punti.append(AcGePoint3d(v.x, v.y, 0));
                bulge.append(v.bulge);
            }
            return modello.Aggiungi(new AcDb2dPolyline(AcDb::k2dSimplePoly, punti, 0, false, 0, 0, &bulge), p.layer,
                                    dati);
        };
        // Only the first piece's id is kept, so the ids stay one per polyline of PolilineeDi. The
        // second piece's fresh chain lives until its Aggiungi call returns. When no cut falls at
        // spezzaA + spezzaVuoto the second piece is empty and is skipped.
        if (!p.kind.empty() && strada.spezzaA > 0) {
            // The second piece with its own data of the same kind and owner.
            const auto prima = Spezza(p.vertici, strada.spezzaA).first;
            const auto dopo = Spezza(p.vertici, strada.spezzaA + strada.spezzaVuoto).second;
            ids.push_back(Aggiungi(prima, p.datiEstesi.get()));
            if (dopo.size() > 1)
                Aggiungi(dopo, DatiPolilinea(p.kind, strada.proprietarioVuoto ? std::wstring() : strada.nome).get());
            continue;
        }
        ids.push_back(Aggiungi(p.vertici, p.datiEstesi.get()));
    }
    return ids;
}

}  // namespace roads
