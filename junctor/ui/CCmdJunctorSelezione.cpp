// Road selection and the preparation of the legs of a command.
#include <TranslatorBinding.h>

#include <cmath>

#include "CCigliBanchineMgr.h"
#include "CCmdJunctor.h"
#include "CJunctorSettings.h"
#include "IndicePunti.h"
#include "LeggiDatiPoli.h"
#include "SelezionaTracciato.h"

namespace {

// Straight-line distance in x and y only; the z of `a` is ignored, so a leg's ends are compared as
// seen from above.
double Distanza(const ads_point a, double x, double y) { return std::hypot(a[0] - x, a[1] - y); }

// Walks to the last vertex of the list. A null list gives null, and a one-vertex list gives that
// same vertex.
const datipoli* Ultimo(const datipoli* lista) {
    while (lista && lista->next) lista = lista->next;
    return lista;
}

// A vertex list read from an entity, freed with the object.
struct Lista {
    datipoli* testa = nullptr;
    // Frees the vertex list on every way out of a method, including the early failure returns in
    // VersoSecondaria and IntersecaCigli.
    ~Lista() { LiberaDATIPOLI(&testa); }
};

}  // namespace

// Asks for one road through SelezionaTraEx2 and returns false with `nome` untouched when the
// choice fails. The picked entity is written into `entita` by the call, and the name is copied
// only on success.
bool CCmdJunctor::SelezionaTracciato(const wchar_t* prompt, ads_name entita, CString& nome) {
    ACHAR nomeLetto[256] = {};
    ACHAR lavoro1[256] = {};
    ACHAR lavoro2[256] = {};
    tracciato* record = nullptr;
    const int esito = SelezionaTraEx2(nomeLetto, entita, lavoro1, lavoro2, prompt, &record, -1, 1);
    // The record is released before the result is checked, so it is freed whether or not a road
    // was picked.
    LiberaTracciato(&record);
    if (!esito) return false;
    nome = nomeLetto;
    return true;
}

// Returns 0 when the axis's first vertex is nearer the crossing (m_x, m_y) than its last vertex, 1
// otherwise (ties give 1), and 2 when the vertices cannot be read. The crossing must already be
// stored. Example: crossing (0,0), first vertex (10,0), last (100,0): 10 < 100 gives 0.
int CCmdJunctor::VersoSecondaria(const ads_name secondaria) {
    Lista lista;
    if (!LeggiDATIPOLI(secondaria, &lista.testa) || !lista.testa) return 2;
    const datipoli* ultimo = Ultimo(lista.testa);
    const ads_point intersezione = {m_x, m_y, m_z};
    return Distanza(intersezione, lista.testa->x, lista.testa->y) < Distanza(intersezione, ultimo->x, ultimo->y)
               ? 0
               : 1;
}

// Intersects the secondary axis with the main road's right edge, then its left edge, and returns
// how many edges were hit (0, 1 or 2). `lato` becomes 0 when the right edge is hit and 1 when only
// the left one is. `verso` tells which end of the axis faces the junction. On failure neither
// output is written.
int CCmdJunctor::IntersecaCigli(CPrincipaleJunctor* principale, const ads_name secondaria, int& verso, int& lato) {
    ads_name destro, sinistro;
    principale->GetAdsNameCigli(destro, sinistro);
    AcDbObjectId idDestro, idSinistro, idSecondaria;
    if (acdbGetObjectId(idDestro, destro) != Acad::eOk || acdbGetObjectId(idSinistro, sinistro) != Acad::eOk ||
        acdbGetObjectId(idSecondaria, secondaria) != Acad::eOk) {
        m_log += TranslateText(L"Impossibile recuperare l'entità. \r\n");
        return 0;
    }
    const ads_point intersezione = {m_x, m_y, m_z};
    ads_point punto = {0, 0, 0};
    int numero = 0;

    AcGePoint3dArray punti;
    if (Inters_2AcDbEntity2D(idDestro, idSecondaria, punti, 0.0, 0.0, 1) > 0 && punti.length() > 0) {
        int i = 0;
        // Of several crossings with the right edge, the one nearest the axis crossing is kept; the
        // left edge always uses its first point.
        if (punti.length() > 1) IndicePuntoPiuVicino(punti, intersezione, i);
        punto[0] = punti[i].x;
        punto[1] = punti[i].y;
        punto[2] = punti[i].z;
        lato = 0;
        numero = 1;
    }
    if (Inters_2AcDbEntity2D(idSinistro, idSecondaria, punti, 0.0, 0.0, 1) > 0 && punti.length() > 0) {
        if (numero == 0) {
            lato = 1;
            punto[0] = punti[0].x;
            punto[1] = punti[0].y;
            punto[2] = punti[0].z;
        }
        ++numero;
    }
    // When both edges are hit, `punto` stays the right-edge point, because the left branch only
    // fills it when nothing was found before.
    if (numero == 0) return 0;

    Lista lista;
    // An unreadable axis gives 0 even when edges were hit, so the caller treats it as no crossing.
    if (!LeggiDATIPOLI(secondaria, &lista.testa) || !lista.testa) return 0;
    if (numero == 1) {
        const datipoli* ultimo = Ultimo(lista.testa);
        // 1 when the edge point is at least as near the last vertex as the first. Example: axis
        // (0,0) to (100,0), hit at (80,0): 80 >= 20 gives 1.
        verso = Distanza(punto, lista.testa->x, lista.testa->y) >= Distanza(punto, ultimo->x, ultimo->y) ? 1 : 0;
    } else {
        double progIntersezione = 0, progCiglio = 0;
        DistPPoly(lista.testa, intersezione, nullptr, nullptr, &progIntersezione, nullptr, nullptr, nullptr, 0);
        DistPPoly(lista.testa, punto, nullptr, nullptr, &progCiglio, nullptr, nullptr, nullptr, 0);
        // Compares chainages along the axis. Example: crossing at 50 and right-edge point at 40
        // gives 1, so the crossing lies further along than the edge.
        verso = progIntersezione > progCiglio ? 1 : 0;
    }
    return numero;
}

// Sets the leg's side from the axis end at the junction: the last vertex for kIn, the first
// otherwise. Its distances to both main edges are compared. Example: 12 to the right edge and 4 to
// the left gives kSinistra, and ties also give kSinistra. The side is unknown when either distance
// or the axis is missing.
void CCmdJunctor::LatoSecondaria(CSecondariaJunctor* ramo) {
    const datipoli* asse = ramo->GetDatiPoliAsse();
    if (!asse || !m_principale) {
        ramo->SetLato(CSecondariaJunctor::kLatoIgnoto);
        return;
    }
    const datipoli* v = ramo->GetVerso() == CSecondariaJunctor::kIn ? Ultimo(asse) : asse;
    const ads_point vertice = {v->x, v->y, v->z};
    double a = 0, b = 0;
    const bool trovatoA =
        DistPPoly(m_principale->GetDatiPoliCiglioDx(), vertice, &a, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
    const bool trovatoB =
        DistPPoly(m_principale->GetDatiPoliCiglioSx(), vertice, &b, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
    if (trovatoA && trovatoB)
        ramo->SetLato(std::fabs(a) >= std::fabs(b) ? CSecondariaJunctor::kSinistra : CSecondariaJunctor::kDestra);
    else
        ramo->SetLato(CSecondariaJunctor::kLatoIgnoto);
}

// `corsie` arrives by value and is assigned into the set the leg owns, so the caller's object is
// left as it was.
void CCmdJunctor::CopiaParCorsie(CSecondariaJunctor* ramo, CLanePars corsie) { *ramo->GetParametriCorsie() = corsie; }

// Builds a new main road and new legs for a pair of roads, given or picked on screen. The crossing
// is a real one, or else an apparent one found with the 1000.0 argument. Until every search
// succeeds, the previous m_principale, m_in, m_out and crossing are kept. Only on success are the
// old objects deleted and replaced. A new leg in a slot that was filled takes a copy of that leg's
// construction and lane sets.
bool CCmdJunctor::SelezionaStrade(const wchar_t* nomePrincipale, const ads_name entitaPrincipale,
                                  const wchar_t* nomeSecondaria, const ads_name entitaSecondaria) {
    // Assigned rather than appended, so each selection's log starts empty; PreparaElementi shows
    // it on failure.
    m_log = TranslateText(L"Selezione dei tracciati: \r\n");
    // The legs held before this call, one per slot, whose sets are copied into the new leg of the
    // same direction.
    CSecondariaJunctor* precedenteIn = m_in;
    CSecondariaJunctor* precedenteOut = m_out;

    // A null name counts as empty and triggers picking on screen. A non-empty name means the
    // passed entity is used as it stands.
    CString principale = nomePrincipale ? nomePrincipale : L"";
    CString secondaria = nomeSecondaria ? nomeSecondaria : L"";
    ads_name asseP = {0, 0}, asseS = {0, 0};
    if (!principale.IsEmpty()) {
        asseP[0] = entitaPrincipale[0];
        asseP[1] = entitaPrincipale[1];
    } else if (!SelezionaTracciato(CString(TranslateText(L"Selezionare la strada principale: ")), asseP,
                                   principale)) {
        m_log += TranslateText(L"Selezione annullata: nessuna strada principale scelta. \r\n");
        return false;
    }
    if (!secondaria.IsEmpty()) {
        asseS[0] = entitaSecondaria[0];
        asseS[1] = entitaSecondaria[1];
    } else if (!SelezionaTracciato(CString(TranslateText(L"Selezionare la strada secondaria: ")), asseS,
                                   secondaria)) {
        m_log += TranslateText(L"Selezione annullata: nessuna strada secondaria scelta. \r\n");
        return false;
    }

    CWaitCursor attesa;
    AcDbObjectId idP, idS;
    if (acdbGetObjectId(idP, asseP) != Acad::eOk || acdbGetObjectId(idS, asseS) != Acad::eOk) {
        m_log += TranslateText(L"Impossibile recuperare l'entità. \r\n");
        return false;
    }

    // The crossing point stays the previous one when the selection fails.
    const double x0 = m_x, y0 = m_y, z0 = m_z;
    // Always returns false. It restores the crossing saved above before adding the log line.
    auto fallisce = [&](const wchar_t* riga) {
        m_x = x0;
        m_y = y0;
        m_z = z0;
        m_log += TranslateText(riga);
        return false;
    };

    AcGePoint3dArray punti;
    // A crossing is real only when the search with 0.0 as its fifth argument finds a point.
    bool reale = Inters_2AcDbEntity2D(idP, idS, punti, 0.0, 0.0, 1) > 0 && punti.length() > 0;
    int versoApparente = 0;
    if (!reale) {
        // An apparent crossing: the secondary road prolonged towards the main one.
        if (!(Inters_2AcDbEntity2D(idP, idS, punti, 0.0, 1000.0, 1) > 0 && punti.length() > 0))
            return fallisce(L"Nessuna intersezione (reale o apparente) tra i tracciati selezionati. \r\n");
    }
    // The first point found becomes the crossing, even when there are several.
    m_x = punti[0].x;
    m_y = punti[0].y;
    m_z = punti[0].z;
    if (!reale) {
        // VersoSecondaria reads the crossing just stored, which is why the assignments come first.
        versoApparente = VersoSecondaria(asseS);
        if (versoApparente == 2) return fallisce(L"Impossibile ottenere il verso della strada secondaria. \r\n");
    }
    const ads_point punto = {m_x, m_y, m_z};

    // Owned here until success; each failure path below deletes it.
    auto* nuovaPrincipale = new CPrincipaleJunctor(principale, asseP);
    nuovaPrincipale->SetTipo(1);
    if (!nuovaPrincipale->CercaElementi(punto)) {
        delete nuovaPrincipale;
        // The result is not returned yet, because a further line may be added to the log.
        fallisce(L"Errore nella ricerca degli elementi associati al tracciato principale. \r\n");
        // The cause where the drawing holds the edges as lightweight polylines.
        if (CCigliBanchineMgr::BordiLeggeri(principale)) {
            CString riga;
            riga.Format(TranslateText(L" - Strada %s: cigli e banchine disegnati come polilinee leggere "
                                      L"(LWPOLYLINE); convertirli in polilinee 2D.\r\n"),
                        static_cast<LPCWSTR>(principale));
            m_log += riga;
        }
        return false;
    }

    CSecondariaJunctor* nuovoIn = nullptr;
    CSecondariaJunctor* nuovoOut = nullptr;
    // Creates a leg at the crossing and stores it in the In or Out slot according to `verso`.
    auto crea = [&](int verso, int lato) {
        auto* ramo = new CSecondariaJunctor(secondaria, asseS, verso, lato);
        ramo->SetTipo(1);
        ramo->SetPuntoIntersezione(punto);
        (verso == CSecondariaJunctor::kIn ? nuovoIn : nuovoOut) = ramo;
    };
    bool trovati = true;
    if (reale) {
        int verso = 0, lato = 0;
        const int n = IntersecaCigli(nuovaPrincipale, asseS, verso, lato);
        if (n == 1) {
            // With one edge hit, the leg keeps that edge as its side and faces In when the edge
            // point lies toward the axis's last vertex.
            crea(verso == 1 ? CSecondariaJunctor::kIn : CSecondariaJunctor::kOut, lato);
        } else if (n >= 2) {
            // With both edges hit, the legs take opposite sides. Example: verso 1, lato 0 gives In
            // side 0 and Out side 1; verso 0 swaps them.
            crea(CSecondariaJunctor::kIn, verso == 1 ? lato : 1 - lato);
            crea(CSecondariaJunctor::kOut, verso == 1 ? 1 - lato : lato);
        } else {
            trovati = false;
        }
    } else {
        // An apparent crossing gives one leg with an unknown side, which LatoSecondaria settles in
        // PreparaElementi.
        crea(versoApparente == 1 ? CSecondariaJunctor::kIn : CSecondariaJunctor::kOut,
             CSecondariaJunctor::kLatoIgnoto);
    }
    // Once a leg's element search fails, every later leg is skipped.
    for (auto [nuovo, precedente] : {std::pair{nuovoIn, precedenteIn}, std::pair{nuovoOut, precedenteOut}}) {
        if (!trovati || !nuovo) continue;
        if (!nuovo->CercaElementi(punto)) {
            trovati = false;
            continue;
        }
        if (precedente) {
            // The slot's lane set goes with its style set: values and legend
            // (code, description and picture of every row of the lane dialog).
            nuovo->SetParametri(precedente->CopiaParametri());
            CopiaParCorsie(nuovo, *precedente->GetParametriCorsie());
            nuovo->ImpostaDimensioni(nuovaPrincipale->GetIncrRaggioUscita(),
                                     nuovaPrincipale->GetIncrRaggioImmissione());
        }
    }
    // Every new object is freed, while the old ones and the restored crossing remain in use.
    if (!trovati) {
        delete nuovaPrincipale;
        delete nuovoIn;
        delete nuovoOut;
        return fallisce(L"Errore nella ricerca degli elementi associati al tracciato secondario. \r\n");
    }

    // The settings may point at the sets of an old leg: back to the
    // command's own sets before the old legs go.
    if (m_settings) {
        m_settings->SetParametri(m_parametriPropri);
        m_settings->SetParCorsie(m_corsiePropri);
    }
    // The old objects go only after the settings no longer point at their sets.
    delete m_principale;
    delete m_in;
    delete m_out;
    m_principale = nuovaPrincipale;
    m_in = nuovoIn;
    m_out = nuovoOut;
    return true;
}

// Runs the selection, and on failure shows the log. Otherwise it opens each road and prepares each
// leg: side, widths, sets, sizes, island and radii. The settings are then pointed at that leg's
// sets and its lanes computed, so afterwards they point at the last leg processed (Out when there
// is one).
void CCmdJunctor::PreparaElementi(const wchar_t* nomePrincipale, const ads_name entitaPrincipale,
                                  const wchar_t* nomeSecondaria, const ads_name entitaSecondaria,
                                  CJunctorSettings* settings, CConstrPars parametri, CLanePars corsie,
                                  bool valoriMemorizzati) {
    // Read before SelezionaStrade replaces the legs. A slot that was filled already holds the
    // copied sets; only a new slot takes `parametri` and `corsie`.
    const bool avevaIn = m_in != nullptr;
    const bool avevaOut = m_out != nullptr;
    if (!SelezionaStrade(nomePrincipale, entitaPrincipale, nomeSecondaria, entitaSecondaria)) {
        AfxMessageBox(m_log, MB_OK);
        return;
    }
    CWaitCursor attesa;
    // Main widths are computed only when it opens; a leg that does not open is skipped entirely.
    if (m_principale->Apri()) m_principale->CalcolaLarghezze();
    for (auto [ramo, aveva] : {std::pair{m_in, avevaIn}, std::pair{m_out, avevaOut}}) {
        if (!ramo || !ramo->Apri()) continue;
        if (ramo->GetLato() == CSecondariaJunctor::kLatoIgnoto) LatoSecondaria(ramo);
        ramo->CalcolaLarghezze();
        if (!aveva) {
            ramo->SetParametri(parametri);
            CopiaParCorsie(ramo, corsie);
        }
        if (!valoriMemorizzati)
            ramo->ImpostaDimensioni(m_principale->GetIncrRaggioUscita(), m_principale->GetIncrRaggioImmissione());
        ramo->CalcolaIsola(m_principale, true, false, false);
        if (valoriMemorizzati) {
            // The island re-splits the deflections: the stored ones go back.
            CConstrPars* p = ramo->GetParametri();
            // The six deflections are restored from the by-value `parametri`. The qualified calls
            // use CSingleConstrPar's own accessors, the same ones the angle rule uses.
            for (auto [angolo, memorizzato] : {std::pair{&p->a1e, &parametri.a1e}, std::pair{&p->a2e, &parametri.a2e},
                                               std::pair{&p->a3e, &parametri.a3e}, std::pair{&p->a1u, &parametri.a1u},
                                               std::pair{&p->a2u, &parametri.a2u}, std::pair{&p->a3u, &parametri.a3u}})
                angolo->CSingleConstrPar::SetValore(memorizzato->CSingleConstrPar::GetValore());
        } else {
            ramo->ImpostaRaggi();
        }
        if (settings) {
            settings->SetParametri(ramo->GetParametri());
            settings->SetParCorsie(ramo->GetParametriCorsie());
        }
        ads_point intersezione;
        ramo->GetPuntoIntersezione(intersezione);
        m_principale->GetProgressiva(intersezione);
        // Lanes are computed after the settings point at this leg's sets, so they are this leg's
        // lanes.
        if (settings) settings->CalcolaCorsie();
    }
}
