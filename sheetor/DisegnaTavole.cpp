// The sheet layout: one paper-space layout per outline, in chainage order.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>
#include <optional>

#include "AsseTavole.h"
#include "CAttributiCartiglio.h"
#include "CGestoreTavole.h"
#include "FinestraContorno.h"
#include "ICTRACCIATO.h"
#include "IQvObjectSelector.h"
#include "ScopiSheetor.h"
#include "TranslatorBinding.h"
#include "ZylAcadMgr.h"

namespace {

typedef int (*AddLayoutProc)(const wchar_t*);
typedef int (*SetCurrentLayoutProc)(const wchar_t*);

constexpr double kPi = 3.14159265358979323846;

// The characters CAD refuses in a layout's name.
constexpr const wchar_t* kNonNeiLayout = L"<>/\\\":;?*|,=`";

void Stampa(const wchar_t* testo) { acutPrintf(L"%ls", testo); }

bool Valido(double v) { return std::isfinite(v) && v > 0; }

// The chainage where the alignment enters an outline: the least chainage of
// its crossings with the outline's four sides, or the alignment's start when
// that lies inside; 0 when the alignment misses the outline. For an outline
// as the outline command leaves it, along a road drawn in its chainage
// direction, this is the crossing of its left side; a turned or mirrored
// outline, or one over the road's start, still gets the chainage its stretch
// begins at.
double Ingresso(const FinestraContorno& finestra, const AsseTavole& asse, bool* incontra) {
    bool trovata = false;
    double ingresso = 0;
    auto prendi = [&](double x, double y) {
        ads_point q = {x, y, 0};
        double prog = 0;
        if (!asse.Progressiva(q, &prog)) return;
        if (!trovata || prog < ingresso) ingresso = prog;
        trovata = true;
    };
    for (int lato = 0; lato < 4; ++lato) {
        ads_point a = {0, 0, 0}, b = {0, 0, 0};
        finestra.Angolo(lato, a[X], a[Y]);
        finestra.Angolo((lato + 1) % 4, b[X], b[Y]);
        AcGePoint3dArray incroci = asse.Incroci(a, b);
        for (int k = 0; k < incroci.length(); ++k) prendi(incroci[k].x, incroci[k].y);
    }
    if (const datipoli* inizio = asse.Inizio(); inizio && finestra.Contiene(inizio->x, inizio->y))
        prendi(inizio->x, inizio->y);
    *incontra = trovata;
    return ingresso;
}

// The scale that brings a title block drawn in `unita` to the sheet's
// millimetres, said on the command line when it is not 1.
double ScalaCartiglio(AcDb::UnitsValue unita) {
    const double mm = MillimetriPerUnita(unita);
    if (mm == 1) return 1;
    wchar_t testo[160];
    if (mm == 0) {
        std::swprintf(testo, 160, TranslateText(L"\nCartiglio in unita' che non sono millimetri (%d): inserito senza scala."),
                      static_cast<int>(unita));
        Stampa(testo);
        return 1;
    }
    std::swprintf(testo, 160, TranslateText(L"\nCartiglio disegnato in %ls: scalato di %g ai millimetri del foglio."),
                  NomeUnita(unita), mm);
    Stampa(testo);
    return mm;
}

}  // namespace

void CGestoreTavole::LeggiTavole(const ads_name selezione, const ICTRACCIATO* tracciato) {
    // The alignment's segments are boxed once for all the outlines.
    std::optional<AsseTavole> asse;
    if (tracciato) asse.emplace(tracciato->getDatiPoli());
    Adesk::Int32 n = 0;
    acedSSLength(selezione, &n);
    for (Adesk::Int32 i = 0; i < n; ++i) {
        ads_name nome;
        AcDbObjectId id;
        if (acedSSName(selezione, i, nome) != RTNORM || acdbGetObjectId(id, nome) != Acad::eOk) continue;
        Aperto<AcDbBlockReference> rif(id, AcDb::kForRead);
        if (!rif) continue;
        DatiTavola t{};
        t.scala = LeggiScalaTavola(rif.get());
        if (t.scala == -1.0) continue;
        t.rotazione = rif->rotation();
        AcGePoint3d p = rif->position();
        t.x = p.x, t.y = p.y, t.z = p.z;
        AcGeScale3d scala = rif->scaleFactors();
        t.scalaX = scala.sx, t.scalaY = scala.sy;
        t.larghezza = t.altezza = 1;
        if (MisuraContorno(rif->blockTableRecord(), t.larghezza, t.altezza) < 0)
            Stampa(TranslateText(L"\nImpossibile leggere il blocco."));
        FinestraContorno finestra(t);
        if (!finestra.Valida()) {
            Stampa(TranslateText(L"\nContorno tavola di scala nulla, tavola saltata: "));
            Stampa(rif->objectId().handle().text().c_str());
            continue;
        }
        // An outline the alignment misses is still laid out, at chainage 0,
        // but named: its sheet shows no road.
        bool incontra = false;
        if (asse) t.progressiva = Ingresso(finestra, *asse, &incontra);
        if (!incontra) {
            Stampa(TranslateText(L"\nContorno tavola che non incontra il tracciato, tavola a progressiva 0: "));
            Stampa(rif->objectId().handle().text().c_str());
        }
        m_tavole.push_back(t);
    }
}

AcDbObjectId CGestoreTavole::BloccoDaFile(const std::wstring& percorso, AcDb::UnitsValue* unita) {
    std::wstring nome = NomeBloccoDaFile(percorso);
    // Deleted on every way out, whether or not it read; a file that does not
    // read is named with its fault by the host.
    auto sorgente = std::make_unique<AcDbDatabase>(false, true);
    if (sorgente->readDwgFile(percorso.c_str(), 1) != Acad::eOk) return AcDbObjectId();
    if (unita) *unita = sorgente->insunits();
    AcDbObjectId blocco;
    Acad::ErrorStatus es = nome.empty() ? Acad::eInvalidInput : m_pDb->insert(blocco, nome.c_str(), sorgente.get(), true);
    if (es == Acad::eInvalidInput) {
        Stampa(TranslateText(L"\nIl nome del file non e' un nome di blocco valido: "));
        Stampa(nome.c_str());
    } else if (es == Acad::eSelfReference) {
        Stampa(TranslateText(L"\nIl blocco inserirebbe se stesso: "));
        Stampa(nome.c_str());
    }
    return es == Acad::eOk ? blocco : AcDbObjectId();
}

int CGestoreTavole::DisegnaTavole() {
    // 1. The suite's folder and its CAD extension.
    std::wstring cartella;
    if (!Avvio(&cartella)) return 3;
    std::wstring modulo = cartella + L"QvCADExtension.ARX";
    if (!acrxLoadModule(modulo.c_str(), false, false)) {
        // Named by the path tried: a suite folder given without its closing
        // separator shows at once.
        Stampa(TranslateText(L"\nImpossibile caricare QvCADExtension.ARX."));
        Stampa(L" (");
        Stampa(modulo.c_str());
        Stampa(L")");
        return 3;
    }
    HMODULE estensione = GetModuleHandleW(modulo.c_str());
    auto aggiungiLayout = reinterpret_cast<AddLayoutProc>(GetProcAddress(estensione, "AddLayout"));
    auto layoutCorrente = reinterpret_cast<SetCurrentLayoutProc>(GetProcAddress(estensione, "SetCurrentLayout"));
    if (!aggiungiLayout || !layoutCorrente) {
        Stampa(TranslateText(L"\nImpossibile caricare QvCADExtension.ARX."));
        return 3;
    }

    // 2. The alignment.
    OggettoQv oggetto;
    ads_point pick = {0, 0, 0};
    ZylEntityID asse = IQvObject_Selector::SelIQvObject(QV_SELEZIONE_TRACCIATO, pick, oggetto.Indirizzo(),
                                                        TranslateText(L"Selezionare il tracciato: "), 1, nullptr);
    auto* tracciato = dynamic_cast<ICTRACCIATO*>(oggetto.get());
    if (asse.IsNull() || !tracciato) return 3;

    // 3. The prefix. It begins every layout's name, and CAD refuses a layout
    // name holding any of < > / \ " : ; ? * | , = ` (a drawing that holds one
    // anyway is no drawing CAD writes): such a prefix is asked for again.
    wchar_t prefisso[256] = L"";
    for (;;) {
        if (ZylAcadMgr::zyl_acedGetString(1, TranslateText(L"Prefisso: "), prefisso) != RTNORM) return 3;
        if (!std::wcspbrk(prefisso, kNonNeiLayout)) break;
        Stampa(TranslateText(L"\nIl nome di un layout non puo' contenere < > / \\ \" : ; ? * | , = `.\n"));
    }

    // 4. and 5. The outlines.
    Stampa(TranslateText(L"Selezionare i contorni tavola:\n"));
    {
        resbuf* filtro = acutBuildList(RTDXF0, L"INSERT", RTNONE);
        Selezione sel;
        sel.Fatta(acedSSGet(nullptr, nullptr, nullptr, filtro, sel.Nome()));
        acutRelRb(filtro);
        if (sel.Numero() == 0) {
            Stampa(TranslateText(L"\nNessun contorno tavola selezionato."));
            return 3;
        }
        LeggiTavole(sel.Nome(), tracciato);
    }

    // 6. Chainage order; outlines at the same chainage keep their order.
    std::stable_sort(m_tavole.begin(), m_tavole.end(), ConfrontaProgressive);

    // 7. The profile question.
    acedInitGet(3, TranslateText(L"S s N n"));
    wchar_t risposta[10] = L"";
    if (acedGetString(0, TranslateText(L"Generare il profilo (S/<N>)?"), risposta, 10) != RTNORM) return 3;
    bool profilo = risposta[0] == L'S' || risposta[0] == L's';

    // 8. The title block.
    AcDbObjectId cartiglio;
    double scalaCartiglio = 1;
    {
        std::wstring file;
        if (ChiediDisegnoCartiglio(file)) {
            AcDb::UnitsValue unita = AcDb::kUnitsUndefined;
            cartiglio = BloccoDaFile(file, &unita);
            if (cartiglio.isNull()) Stampa(TranslateText(L"\nImpossibile caricare il cartiglio."));
            else scalaCartiglio = ScalaCartiglio(unita);
        }
    }
    if (!cartiglio.isNull()) {
        LeggiAttributiCartiglio(cartiglio);
        if (!m_attributi.empty() && EditaAttributiCartiglio(m_attributi) != IDOK) return 3;
    }

    // 9. The title-block offset.
    int offX = 0, offY = 0;
    acedInitGet(7, nullptr);
    acedGetInt(TranslateText(L"\nCoordinata X di inserimento nel cartiglio in mm: "), &offX);
    acedGetInt(TranslateText(L"\nCoordinata Y di inserimento nel cartiglio in mm: "), &offY);

    // 10. One layout per sheet; a skipped sheet still uses up its index.
    ICPROFILO* vprofilo = profilo ? tracciato->getProfiloVerticale() : nullptr;
    // A profile asked for that the alignment does not have: said once, so
    // that sheets without it do not pass for what was asked.
    if (profilo && !vprofilo) Stampa(TranslateText(L"\nIl tracciato non ha un profilo: tavole senza vista del profilo."));
    for (size_t i = 0; i < m_tavole.size(); ++i) {
        const DatiTavola& t = m_tavole[i];
        const FinestraContorno finestra(t);
        const double S = t.scala, W = finestra.Larghezza(), H = finestra.Altezza();
        if (!Valido(S)) {
            Stampa(TranslateText(L"\nScala del contorno non valida: tavola saltata."));
            continue;
        }
        std::wstring nome = NomeLayout(prefisso, t.progressiva, 0);
        if (nome.size() > 255) {
            Stampa(TranslateText(L"\nNome del layout troppo lungo: tavola saltata."));
            continue;
        }
        int r = aggiungiLayout(nome.c_str());
        if (r == 0) return 3;
        for (int k = 1; r == 2; ++k) {
            nome = NomeLayout(prefisso, t.progressiva, k);
            if (nome.size() > 255) break;
            r = aggiungiLayout(nome.c_str());
        }
        if (r != 1) continue;
        if (layoutCorrente(nome.c_str()) != 1) {
            Stampa(TranslateText(L"\nImpossibile rendere corrente il layout: tavola saltata."));
            continue;
        }

        if (!cartiglio.isNull()) {
            auto* rif = new AcDbBlockReference(AcGePoint3d(0, 0, 0), cartiglio);
            rif->setScaleFactors(AcGeScale3d(scalaCartiglio));
            if (AggiungiAPaperSpace(rif) == 0) {
                AggiungiAttributiCartiglio(rif, cartiglio, static_cast<int>(i));
                rif->close();
            }
        }

        const double larg = W * 1000 / S, alt = H * 1000 / S;
        auto* pianta = new AcDbViewport;
        pianta->setHeight(alt);
        pianta->setWidth(larg);
        pianta->setCenterPoint(AcGePoint3d(larg / 2 + offX, alt / 2 + offY, 0));
        pianta->setViewHeight(H);
        pianta->setViewTarget(AcGePoint3d(t.x, t.y, t.z));
        pianta->setTwistAngle(-finestra.Direzione());
        pianta->setViewCenter(AcGePoint2d(finestra.CentroX(), finestra.CentroY()));
        pianta->setViewDirection(AcGeVector3d(0, 0, 1));
        if (AggiungiAPaperSpace(pianta) == 0) pianta->close();

        if (!vprofilo) continue;
        const ICPROFILO::Disegno& d = vprofilo->getDisegno();
        const double V = std::wcstod(d.V, nullptr), C = std::wcstod(d.C, nullptr);
        const double P = d.p.y * 100 / (C * S / V);
        if (!Valido(P)) {
            Stampa(TranslateText(L"\nScale del profilo non valide: vista del profilo saltata."));
            continue;
        }
        auto* vista = new AcDbViewport;
        vista->setHeight(P);
        vista->setWidth(larg);
        vista->setCenterPoint(AcGePoint3d(larg / 2 + offX, P / 2 + offY + alt, 0));
        vista->setViewHeight(d.p.y);
        vista->setViewTarget(AcGePoint3d(d.q.x + t.progressiva - d.h, d.q.y, d.q.z));
        vista->setTwistAngle(0);
        vista->setViewCenter(AcGePoint2d(W / 2, d.p.y / 2));
        if (AggiungiAPaperSpace(vista) == 0) vista->close();
    }
    return 0;
}
