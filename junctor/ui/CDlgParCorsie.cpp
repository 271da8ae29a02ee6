#include "CDlgParCorsie.h"

#include <cmath>

#include <ArxAppContext.h>
#include <ChmHelp.h>
#include <ControlloCorsie.h>
#include <TranslatorBinding.h>

#include "Resource.h"

IMPLEMENT_DYNAMIC(CDlgParCorsie, CDialog)

BEGIN_MESSAGE_MAP(CDlgParCorsie, CDialog)
    ON_BN_CLICKED(IDOK, &CDlgParCorsie::OnOK)
    ON_BN_CLICKED(IDC_BUTTON_HELP, &CDlgParCorsie::OnBnClickedHelp)
END_MESSAGE_MAP()

CDlgParCorsie::CDlgParCorsie(CWnd* parent) : CDialog(IDD_PARCORSIE, parent) {}

CDlgParCorsie::~CDlgParCorsie() = default;

BOOL CDlgParCorsie::OnInitDialog() {
    CDialog::OnInitDialog();
    TranslateDialog(m_hWnd);
    CLanePars* corsie = m_pSettings ? m_pSettings->GetParCorsie() : nullptr;
    m_otImmissione.SetParametri(corsie);
    m_otUscita.SetParametri(corsie);
    m_otSvoltaSx.SetParametri(corsie);
    const double incremento = m_pSettings ? m_pSettings->GetIncremento() : 1.0;
    const int decimali = m_pSettings ? m_pSettings->GetDecimali() : 0;
    m_otImmissione.CreaNelGruppo(this, incremento, decimali, IDC_GROUP_IMMISSIONE, IDC_ALBERO_IMMISSIONE);
    m_otUscita.CreaNelGruppo(this, incremento, decimali, IDC_GROUP_USCITA, IDC_ALBERO_USCITA);
    m_otSvoltaSx.CreaNelGruppo(this, incremento, decimali, IDC_GROUP_SVOLTA_SX, IDC_ALBERO_SVOLTA_SX);
    m_otImmissione.RiempiImmissione();
    m_otUscita.RiempiUscita();
    m_otSvoltaSx.RiempiSvoltaSx();
    return TRUE;
}

void CDlgParCorsie::OnOK() {
    CLanePars* corsie = m_pSettings ? m_pSettings->GetParCorsie() : nullptr;
    const CLanePars prima = corsie ? *corsie : CLanePars();
    m_otImmissione.LeggiImmissione();
    m_otUscita.LeggiUscita();
    m_otSvoltaSx.LeggiSvoltaSx();
    // Values from which a lane's lengths cannot be computed (an acceleration,
    // a lateral shift or a flow of 0), or come out negative (a final speed
    // above the initial one, a deceleration typed positive, a queue that
    // never empties, a stretch between two records shorter than nothing),
    // would be taken, then refused by the style file or the builder, or
    // recorded as they are: the dialog keeps them for the user to mend, and
    // the set stays as it was.
    CString testo;
    const int corsia = corsie ? PrimoValoreNonValido(*m_pSettings, testo) : -1;
    if (corsia < 0) {
        EndDialog(IDOK);
        return;
    }
    *corsie = prima;
    CLaneParsOptionTree& albero = corsia == ValoreCorsiaNonValido::kImmissione ? m_otImmissione
                                  : corsia == ValoreCorsiaNonValido::kUscita   ? m_otUscita
                                                                               : m_otSvoltaSx;
    AfxMessageBox(testo, MB_OK);
    if (albero.GetSafeHwnd()) albero.SetFocus();
}

int CDlgParCorsie::PrimoValoreNonValido(const CJunctorSettings& settings, CString& testo) {
    if (!settings.GetParCorsie()) return -1;
    CLanePars prova = *settings.GetParCorsie();
    CJunctorSettings calcolo = settings;
    calcolo.SetParCorsie(&prova);
    calcolo.CalcolaCorsie();
    // What the builder refuses of a lane that is on, for each of the three:
    // the dialog sets them whichever is on.
    if (const std::optional<ValoreCorsiaNonValido> errato = PrimoValoreCorsiaNonValido(prova, true)) {
        testo = TestoValoreCorsiaNonValido(*errato);
        return errato->corsia;
    }
    // Then any other value the formulas give that is no number, which the
    // builder does not read (a radius from a lateral shift of 0: UManR).
    for (int i = 0; i < CLanePars::NUMERO_PARAMETRI; ++i) {
        if (std::isfinite(prova.Parametro(i).GetValore())) continue;
        const CString contenitore = CLanePars::DESCRITTORI[i].contenitore;
        const ValoreCorsiaNonValido::Corsia corsia = contenitore == L"CORSIAIMM" ? ValoreCorsiaNonValido::kImmissione
                                                     : contenitore == L"CORSIAUSC" ? ValoreCorsiaNonValido::kUscita
                                                                                   : ValoreCorsiaNonValido::kSvoltaSx;
        // One translation at a time: each call reuses the same buffer.
        const CString nome = TranslateText(NomeCorsia(corsia));
        testo.Format(TranslateText(L"Con questi valori non si pu\u00f2 calcolare la %s (%s): controllare "
                                   L"velocit\u00e0, accelerazioni, portate e spostamenti laterali."),
                     static_cast<LPCWSTR>(nome), CLanePars::DESCRITTORI[i].codice);
        return corsia;
    }
    return -1;
}

void CDlgParCorsie::OnBnClickedHelp() { ApriGuida(); }

void CDlgParCorsie::ApriGuida() {
    CArxAppContext* context = GetArxAppContext();
    CString topic = TranslateText(L"Disegna_Intersezione_a_T_junctor_.htm");
    CChmHelp help(context ? context->GetAppDir() : L"", topic);
}
