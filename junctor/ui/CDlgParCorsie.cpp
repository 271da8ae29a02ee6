#include "CDlgParCorsie.h"

#include <cmath>

#include <ArxAppContext.h>
#include <ChmHelp.h>
#include <NumeroTesto.h>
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
    // never empties), would be taken, then refused by the style file or the
    // builder, or recorded as they are: the dialog keeps them for the user to
    // mend, and the set stays as it was.
    double valore = 0;
    const int indice = corsie ? PrimaLunghezzaNonValida(*m_pSettings, valore) : -1;
    if (indice < 0) {
        EndDialog(IDOK);
        return;
    }
    *corsie = prima;
    const CString contenitore = CLanePars::DESCRITTORI[indice].contenitore;
    CLaneParsOptionTree& albero = contenitore == L"CORSIAIMM"   ? m_otImmissione
                                  : contenitore == L"CORSIAUSC" ? m_otUscita
                                                                 : m_otSvoltaSx;
    // One translation at a time: each call reuses the same buffer.
    const CString corsia = TranslateText(contenitore == L"CORSIAIMM"   ? L"corsia di immissione"
                                         : contenitore == L"CORSIAUSC" ? L"corsia di uscita"
                                                                        : L"corsia di accumulo per la svolta a SX");
    const LPCWSTR codice = CLanePars::DESCRITTORI[indice].codice;
    CString testo;
    if (std::isfinite(valore))
        testo.Format(TranslateText(L"Con questi valori la %s risulta di lunghezza negativa (%s = %s): "
                                   L"controllare velocit\u00e0, accelerazioni e portate."),
                     static_cast<LPCWSTR>(corsia), codice, static_cast<LPCWSTR>(FormattaNumero(valore, 1)));
    else
        testo.Format(TranslateText(L"Con questi valori non si pu\u00f2 calcolare la %s (%s): controllare "
                                   L"velocit\u00e0, accelerazioni, portate e spostamenti laterali."),
                     static_cast<LPCWSTR>(corsia), codice);
    AfxMessageBox(testo, MB_OK);
    if (albero.GetSafeHwnd()) albero.SetFocus();
}

int CDlgParCorsie::PrimaLunghezzaNonValida(const CJunctorSettings& settings, double& valore) {
    if (!settings.GetParCorsie()) return -1;
    CLanePars prova = *settings.GetParCorsie();
    CJunctorSettings calcolo = settings;
    calcolo.SetParCorsie(&prova);
    calcolo.CalcolaCorsie();
    for (int i = 0; i < CLanePars::NUMERO_PARAMETRI; ++i) {
        valore = prova.Parametro(i).GetValore();
        if (!std::isfinite(valore)) return i;
    }
    // The lengths of the stretches a lane is laid out or recorded with.
    for (const wchar_t* codice : {L"IAccLae", L"IImmLie", L"UDecLdu", L"SAcuLaa", L"SDecLda"}) {
        const CSingleConstrPar* p = prova.TrovaParametro(codice);
        if (p && p->GetValore() < 0) {
            valore = p->GetValore();
            for (int i = 0; i < CLanePars::NUMERO_PARAMETRI; ++i)
                if (&prova.Parametro(i) == p) return i;
        }
    }
    return -1;
}

void CDlgParCorsie::OnBnClickedHelp() { ApriGuida(); }

void CDlgParCorsie::ApriGuida() {
    CArxAppContext* context = GetArxAppContext();
    CString topic = TranslateText(L"Disegna_Intersezione_a_T_junctor_.htm");
    CChmHelp help(context ? context->GetAppDir() : L"", topic);
}
