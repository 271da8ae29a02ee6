/*
 * Runs the junction dialog over a main road, up to two legs (In and Out), styles, a parameter
 * tree, lane boxes, a method list and an optional picture panel. The shared state sits in
 * m_pSettings. It holds the current leg code (1 for In, 0 for Out, any other value for none) and
 * the parameter and lane sets it points at, which the style reader fills and the tree shows. It
 * also holds the panel flag and picture name. Changing leg or style repoints these sets before
 * reading or writing. Each closing button stores a code in m_nCodice before EndDialog, for the
 * caller to act on.
 */
#include "CDlgJunctor.h"


#include <TranslatorBinding.h>

#include "CDlgParCorsie.h"
#include "CImmagineMgr.h"
#include "CXmlWriterJunctor.h"
#include "NumeroTesto.h"
#include "Resource.h"

IMPLEMENT_DYNAMIC(CDlgJunctor, CDialog)

BEGIN_MESSAGE_MAP(CDlgJunctor, CDialog)
    ON_BN_CLICKED(IDCANCEL, &CDlgJunctor::OnCancel)
    ON_BN_CLICKED(IDOK, &CDlgJunctor::OnOK)
    ON_BN_CLICKED(IDC_BUTTON_ANTEPRIMA, &CDlgJunctor::OnBnClickedAnteprima)
    ON_BN_CLICKED(IDC_BUTTON_HELP, &CDlgJunctor::OnBnClickedHelp)
    ON_BN_CLICKED(IDC_BUTTON_SELEZIONE, &CDlgJunctor::OnBnClickedSelezioneTracciati)
    ON_CBN_SELCHANGE(IDC_COMBO_STILI, &CDlgJunctor::OnCbnSelchangeStile)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST_STRADE, &CDlgJunctor::OnLvnItemchangedStrade)
    ON_BN_CLICKED(IDC_CHECK_TRICENTRICA, &CDlgJunctor::OnBnClickedTricentrica)
    ON_NOTIFY(OTN_ITEMCOMMITTED, IDC_ALBERO_PARAMETRI, &CDlgJunctor::OnParametroModificato)
    ON_NOTIFY(OTN_SELCHANGED, IDC_ALBERO_PARAMETRI, &CDlgJunctor::OnParametroSelezionato)
    ON_BN_CLICKED(IDC_BUTTON_IMMAGINE, &CDlgJunctor::OnBnClickedImmagine)
    ON_CBN_SELCHANGE(IDC_COMBO_METODO, &CDlgJunctor::OnCbnSelchangeMetodo)
    ON_BN_CLICKED(IDC_CHECK_CORSIA_SX, &CDlgJunctor::OnBnClickedCorsiaSx)
    ON_BN_CLICKED(IDC_BUTTON_SALVA, &CDlgJunctor::OnBnClickedSalva)
    ON_BN_CLICKED(IDC_BUTTON_SALVA_COME, &CDlgJunctor::OnBnClickedSalvaCome)
    ON_BN_CLICKED(IDC_BUTTON_ELIMINA, &CDlgJunctor::OnBnClickedElimina)
    ON_BN_CLICKED(IDC_BUTTON_PARAMETRI, &CDlgJunctor::OnBnClickedParametri)
    ON_BN_CLICKED(IDC_BUTTON_IMPOSTAZIONI, &CDlgJunctor::OnBnClickedImpostazioni)
    ON_BN_CLICKED(IDC_BUTTON_VISUALIZZA, &CDlgJunctor::OnBnClickedVisualizza)
END_MESSAGE_MAP()

CDlgJunctor::CDlgJunctor(CWnd* parent) : CDialog(IDD_JUNCTOR, parent) {}

// Frees the last arrow bitmap given to the picture button; AlternaImmagine deletes each earlier
// one when it swaps them.
CDlgJunctor::~CDlgJunctor() {
    if (m_hFreccia) DeleteObject(m_hFreccia);
}

// The m_n* ints follow the four checkboxes: UpdateData(TRUE) reads the boxes into them, and
// UpdateData(FALSE) writes them back.
void CDlgJunctor::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_COMBO_STILI, m_cbStili);
    DDX_Control(dx, IDC_CHECK_CORSIA_SX, m_chkCorsiaSx);
    DDX_Control(dx, IDC_CHECK_URBANO, m_chkUrbano);
    DDX_Control(dx, IDC_CHECK_CORSIA_IMM, m_chkCorsiaImm);
    DDX_Control(dx, IDC_CHECK_CORSIA_USC, m_chkCorsiaUsc);
    DDX_Control(dx, IDC_BUTTON_PARAMETRI, m_btnParametri);
    DDX_Control(dx, IDC_LIST_STRADE, m_lcStrade);
    DDX_Control(dx, IDC_IMMAGINE, m_stImmagine);
    DDX_Check(dx, IDC_CHECK_CORSIA_SX, m_nCorsiaSx);
    DDX_Check(dx, IDC_CHECK_URBANO, m_nUrbano);
    DDX_Check(dx, IDC_CHECK_CORSIA_IMM, m_nCorsiaImm);
    DDX_Check(dx, IDC_CHECK_CORSIA_USC, m_nCorsiaUsc);
}

// Code 1 gives the In leg and 0 the Out leg; any other code, or no settings, gives null.
CSecondariaJunctor* CDlgJunctor::RamoCorrente() const {
    if (!m_pSettings) return nullptr;
    const int ramo = m_pSettings->GetRamo();
    return ramo == 1 ? m_pIn : ramo == 0 ? m_pOut : nullptr;
}

// An MFC exception from GetStileCorrente is deleted here and turned into false, which leaves the
// combo with no selection.
bool CDlgJunctor::StileCorrente(CString& nome, CString& descrizione) const {
    if (!m_pSettings) return false;
    try {
        m_pSettings->GetStileCorrente(nome, descrizione);
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// The tree is touched only once created. The urban box is hidden rather than disabled.
void CDlgJunctor::Abilita(bool abilita) {
    if (m_otParametri.m_hWnd) m_otParametri.EnableWindow(abilita);
    m_chkCorsiaSx.EnableWindow(abilita);
    m_chkCorsiaImm.EnableWindow(abilita);
    m_chkCorsiaUsc.EnableWindow(abilita);
    m_btnParametri.EnableWindow(abilita);
    m_chkUrbano.ShowWindow(abilita ? SW_SHOW : SW_HIDE);
}

// The entry of exactly that name when there is one (a file may hold names
// that differ only in case), else the first that differs only in case.
void CDlgJunctor::SelezionaStileCombo(const CString& nome) {
    // FindStringExact ignores case; the loop replaces its answer with an exact, case-sensitive
    // match. Example: entries "Stile" and "STILE" with name "STILE": the find gives 0, the loop
    // gives 1. No match at all gives -1, which leaves the combo with no selection.
    int scelta = m_cbStili.FindStringExact(-1, nome);
    for (int i = 0; i < m_cbStili.GetCount(); ++i) {
        CString voce;
        m_cbStili.GetLBText(i, voce);
        if (voce == nome) {
            scelta = i;
            break;
        }
    }
    m_cbStili.SetCurSel(scelta);
}

// A box is ticked only for the text "Y". Without a lane set the boxes keep their current values.
void CDlgJunctor::ChecksDaCorsie() {
    CLanePars* corsie = m_pSettings->GetParCorsie();
    if (!corsie) return;
    // Without roads the lane boxes are disabled and stay as the dialog
    // starts them: cleared. The style's lanes show once there is a leg.
    if (!HaElementi()) {
        m_nCorsiaImm = m_nCorsiaUsc = m_nCorsiaSx = m_nUrbano = 0;
        return;
    }
    m_nCorsiaImm = corsie->GetCorsiaImm() == L"Y";
    m_nCorsiaUsc = corsie->GetCorsiaUsc() == L"Y";
    m_nCorsiaSx = corsie->GetCorsiaSx() == L"Y";
    m_nUrbano = corsie->GetCorsiaSxUrbano() == L"Y";
}

// Order matters: the tree is created before Abilita, which checks its window, and before the
// fills. Roads are filled before styles are applied, because RiempiStrade chooses the current leg.
BOOL CDlgJunctor::OnInitDialog() {
    CDialog::OnInitDialog();
    TranslateDialog(m_hWnd);
    SetIcon(static_cast<HICON>(LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_JUNCTOR), IMAGE_ICON, 16, 16, 0)),
            FALSE);
    // The picture button shows its arrow only: out of the dialog while the panel is closed.
    if (CWnd* bottone = GetDlgItem(IDC_BUTTON_IMMAGINE)) {
        m_hFreccia = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_IMMAGINE_CHIUSA));
        ::SendMessageW(bottone->m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_hFreccia));
    }
    // Without settings only the icon and arrow are set up.
    if (!m_pSettings) return TRUE;
    InitListaStrade();
    CreaAlbero();
    Abilita(HaElementi());
    InitControlli();
    UpdateData(FALSE);
    // The current leg takes the chosen style; every other leg is sized as
    // well, so that each leg is shown and built as it would be once selected.
    if (ScegliStile()) DimensionaAltriRami();
    // The panel flag outlives the dialog; a dialog opened with it set shows
    // the panel, so that the button and the layout agree.
    if (m_pSettings->GetPannelloImmagine()) {
        // AlternaImmagine opens the panel when the flag is false, so clearing it first makes the
        // toggle open it.
        m_pSettings->SetPannelloImmagine(false);
        AlternaImmagine();
    }
    return TRUE;
}

void CDlgJunctor::InitListaStrade() {
    m_lcStrade.InsertColumn(0, TranslateText(L"Tracciato"), LVCFMT_LEFT, 120);
    // The second column's text is compared with "In" to find a row's leg.
    m_lcStrade.InsertColumn(1, TranslateText(L"Verso"), LVCFMT_CENTER, 60);
    m_lcStrade.SetExtendedStyle(m_lcStrade.GetExtendedStyle() | LVS_EX_CHECKBOXES);
}

void CDlgJunctor::CreaAlbero() {
    m_otParametri.CreaNelGruppo(this, m_pSettings->GetIncremento(), m_pSettings->GetDecimali(), IDC_GROUP_PARAMETRI,
                                IDC_ALBERO_PARAMETRI);
}

void CDlgJunctor::InitControlli() {
    RiempiStili();
    RiempiStrade();
    RiempiParametri();
    RiempiMetodi();
}

// Without a current style (a file without DEFAULT, an emptied list) the combo
// shows no selection.
void CDlgJunctor::RiempiStili() {
    m_cbStili.ResetContent();
    CArray<ConstrStyle> stili;
    m_pSettings->CopiaStili(stili);
    for (INT_PTR i = 0; i < stili.GetSize(); ++i) m_cbStili.AddString(stili[i].nome);
    CString nome, descrizione;
    if (StileCorrente(nome, descrizione)) SelezionaStileCombo(nome);
    else m_cbStili.SetCurSel(-1);
}

// Each row is inserted at index 0, so Out ends above In. The current leg becomes the last one
// added: Out when there is one, else In.
void CDlgJunctor::RiempiStrade() {
    if (m_pPrincipale) SetDlgItemText(IDC_EDIT_PRINCIPALE, m_pPrincipale->GetNome());
    struct Voce {
        CSecondariaJunctor* ramo;
        int codice;
    } voci[] = {{m_pIn, 1}, {m_pOut, 0}};
    for (const Voce& v : voci) {
        if (!v.ramo) continue;
        const int i = m_lcStrade.InsertItem(0, v.ramo->GetNome());
        m_lcStrade.SetCheck(i, v.ramo->GetSelezionata() != 0);
        m_lcStrade.SetItemText(i, 1, v.ramo->GetVersoTesto());
        m_lcStrade.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_pSettings->SetRamo(v.codice);
    }
}

// The angle unit is set on the set before the tree reads it.
void CDlgJunctor::RiempiParametri() {
    CConstrPars* parametri = m_pSettings->GetParametri();
    if (parametri) parametri->SetUnitaAngoli(m_pSettings->GetUnitaAngoli());
    m_otParametri.SetParametri(parametri);
    m_otParametri.Riempi();
    // The six curb-return angles take no input while the option ties them.
    m_otParametri.AbilitaTricentrica(m_pSettings->GetTricentrica());
}

void CDlgJunctor::RiempiMetodi() {
    HWND combo = ::GetDlgItem(m_hWnd, IDC_COMBO_METODO);
    if (combo) {
        CStringArray nomi;
        m_pSettings->GetNomiMetodi(nomi);
        ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        // Inserting at index i keeps the order of the names. A current method not in the list
        // gives CB_ERR, which clears the selection.
        for (INT_PTR i = 0; i < nomi.GetSize(); ++i)
            ::SendMessageW(combo, CB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(nomi[i])));
        const CString corrente = m_pSettings->GetNomeMetodo();
        const LRESULT indice = ::SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                              reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(corrente)));
        ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(indice), 0);
    }
    CheckDlgButton(IDC_CHECK_TRICENTRICA, m_pSettings->GetTricentrica() ? BST_CHECKED : BST_UNCHECKED);
}

// A chosen style is loaded whenever there is a reader, with or without roads:
// otherwise the set would keep the previous style's values under the new name.
void CDlgJunctor::OnCbnSelchangeStile() { ScegliStile(); }

// Loads the named style from the reader's first section into whatever sets the settings point at
// when it is called.
bool CDlgJunctor::LeggiStile(const CString& nome) {
    m_pLettore->SetSezioni(true, false, false, false, false);
    m_pLettore->SetStile(nome);
    m_pLettore->SetDestinazioni(m_pSettings);
    return m_pLettore->Process();
}

// Records the chosen style and, when it loads, sizes the current leg's parameters and shows them.
// It also recomputes the lanes and refreshes the boxes. Returns true only on a load. Without a
// current leg, the settings keep their own parameter set.
bool CDlgJunctor::ScegliStile() {
    if (!m_pSettings) return false;
    const int sel = m_cbStili.GetCurSel();
    if (sel < 0) return false;
    CString nome;
    m_cbStili.GetLBText(sel, nome);
    m_pSettings->SelezionaStile(nome);
    // With roads but no current leg, the name is recorded, nothing is loaded and the inputs are
    // disabled.
    if (HaElementi() && m_pSettings->GetRamo() == 2) {
        Abilita(false);
        UpdateData(FALSE);
        return false;
    }
    if (!m_pLettore) {
        UpdateData(FALSE);
        return false;
    }
    // On a failed load the settings already hold the new name from SelezionaStile.
    if (!LeggiStile(nome)) return false;
    CSecondariaJunctor* ramo = RamoCorrente();
    CConstrPars* parametri = m_pSettings->GetParametri();
    if (ramo && m_pPrincipale) {
        parametri = ramo->GetParametri();
        Dimensiona(ramo, m_pPrincipale, m_pSettings->GetTricentrica());
    }
    m_pSettings->SetParametri(parametri);
    // The reader leaves the angles in the unit the file holds them in.
    MostraParametri(parametri);
    m_pSettings->CalcolaCorsie();
    ChecksDaCorsie();
    UpdateData(FALSE);
    return true;
}

// The island comes first, because the inner radii use the leg's half widths. Side 0 is the exit
// and 1 the entry, as in OnParametroModificato. Only the tricentric option couples the radii and
// re-splits the deflections.
void CDlgJunctor::Dimensiona(CSecondariaJunctor* ramo, CPrincipaleJunctor* principale, bool tricentrica) {
    CConstrPars* parametri = ramo->GetParametri();
    ramo->CalcolaIsola(principale, false, true, true);
    if (tricentrica) {
        parametri->RicalcolaRaggioInternoUscita(ramo->GetSemiLarghezzaSx());
        parametri->RicalcolaRaggioInternoImmissione(ramo->GetSemiLarghezzaDx());
        parametri->AccoppiaRaggi(0, true, true, true);
        parametri->AccoppiaRaggi(1, true, true, true);
        parametri->RipartisciDeviazioni();
    }
}

// Every leg but the current one as if the person had selected it and chosen
// its style again: the style its own set names, loaded into its own sets
// and sized for its own geometry. The settings point back at the current
// leg's sets afterwards.
void CDlgJunctor::DimensionaAltriRami() {
    // LeggiStile writes into the settings' current sets, so they are pointed at each other leg's
    // sets before its load. The style name is read first, from the leg's own set. Both pointers
    // are restored at the end, whether or not a load succeeded.
    if (!m_pSettings || !m_pLettore || !m_pPrincipale) return;
    CSecondariaJunctor* corrente = RamoCorrente();
    CConstrPars* parametri = m_pSettings->GetParametri();
    CLanePars* corsie = m_pSettings->GetParCorsie();
    for (CSecondariaJunctor* ramo : {m_pIn, m_pOut}) {
        if (!ramo || ramo == corrente) continue;
        const CString nome = ramo->GetParametri()->GetNome();
        m_pSettings->SetParametri(ramo->GetParametri());
        m_pSettings->SetParCorsie(ramo->GetParametriCorsie());
        if (LeggiStile(nome)) {
            Dimensiona(ramo, m_pPrincipale, m_pSettings->GetTricentrica());
            ramo->GetParametri()->SetUnitaAngoli(m_pSettings->GetUnitaAngoli());
            m_pSettings->CalcolaCorsie();
        }
    }
    m_pSettings->SetParametri(parametri);
    m_pSettings->SetParCorsie(corsie);
}

void CDlgJunctor::OnLvnItemchangedStrade(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    const auto* lv = reinterpret_cast<const NMLISTVIEW*>(nm);
    // One change of a row sends several notifications; `m_nUltimoVisto` lets only the first one
    // for a row through.
    if (!lv || !m_pSettings || lv->iItem == m_nUltimoVisto) return;
    m_nUltimoVisto = lv->iItem;
    // With a single row there is no other leg to switch to.
    if (m_lcStrade.GetItemCount() < 2) return;
    const int ramo = m_lcStrade.GetItemText(lv->iItem, 1) == L"In" ? 1 : 0;
    m_pSettings->SetRamo(ramo);
    CSecondariaJunctor* nuovo = RamoCorrente();
    // Stores the tree's values into the set it still shows, the previous leg's, before the
    // settings move to the new leg.
    m_otParametri.LeggiValori();
    if (!nuovo) return;
    CConstrPars* parametri = nuovo->GetParametri();
    m_pSettings->SetParametri(parametri);
    SelezionaStileCombo(parametri->GetNome());
    MostraParametri(parametri);
}

// The unit is set on the set before the tree writes its values, so the rows show the settings'
// unit.
void CDlgJunctor::MostraParametri(CConstrPars* parametri) {
    if (parametri) parametri->SetUnitaAngoli(m_pSettings->GetUnitaAngoli());
    m_otParametri.SetParametri(parametri);
    m_otParametri.ScriviValori();
    m_otParametri.AggiornaUnitaAngoli();
    m_otParametri.RefreshItems();
}

void CDlgJunctor::OnBnClickedTricentrica() {
    m_pSettings->SetTricentrica(IsDlgButtonChecked(IDC_CHECK_TRICENTRICA) == BST_CHECKED);
    m_otParametri.AbilitaTricentrica(m_pSettings->GetTricentrica());
}

// UpdateData(TRUE) reads every box, but only the left-lane flag is written to the set here. The
// current leg's island is then recomputed.
void CDlgJunctor::OnBnClickedCorsiaSx() {
    UpdateData(TRUE);
    if (CLanePars* corsie = m_pSettings->GetParCorsie()) corsie->SetCorsiaSx(m_nCorsiaSx != 0);
    CSecondariaJunctor* ramo = RamoCorrente();
    if (ramo && m_pPrincipale) ramo->CalcolaIsola(m_pPrincipale, false, true, true);
}

void CDlgJunctor::OnCbnSelchangeMetodo() {
    HWND combo = ::GetDlgItem(m_hWnd, IDC_COMBO_METODO);
    const LRESULT sel = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (sel < 0) return;
    CString nome;
    // For a drop-down list this returns the selected entry's text.
    GetDlgItemText(IDC_COMBO_METODO, nome);
    m_pSettings->SetMetodoDaNome(nome);
}

void CDlgJunctor::LeggiControlli() {
    for (int i = 0; i < m_lcStrade.GetItemCount(); ++i) {
        // A row's direction text chooses its leg, so the check state follows the leg whatever its
        // row order.
        CSecondariaJunctor* ramo = m_lcStrade.GetItemText(i, 1) == L"In" ? m_pIn : m_pOut;
        if (ramo) ramo->SetSelezionata(m_lcStrade.GetCheck(i) ? 1 : 0);
    }
    m_otParametri.LeggiValori();
    m_pSettings->SetTricentrica(IsDlgButtonChecked(IDC_CHECK_TRICENTRICA) == BST_CHECKED);
}

// The checks run in order and only the first failing one is reported. With two rows, at least one
// must be ticked.
bool CDlgJunctor::VerificaSelezione() {
    const wchar_t* messaggio = nullptr;
    const int voci = m_lcStrade.GetItemCount();
    if (!m_pPrincipale) messaggio = L"Selezionare una strada principale dal disegno.";
    else if (!m_pIn && !m_pOut) messaggio = L"Selezionare almeno una strada secondaria dal disegno.";
    else if (voci == 1 && !m_lcStrade.GetCheck(0)) messaggio = L"Selezionare la strada secondaria dalla lista.";
    else if (voci == 2 && !m_lcStrade.GetCheck(0) && !m_lcStrade.GetCheck(1))
        messaggio = L"Selezionare almeno una strada secondaria dalla lista.";
    if (!messaggio) return true;
    AfxMessageBox(TranslateText(messaggio), MB_OK);
    return false;
}

// Only a press of "Disegna" itself closes: Enter elsewhere does nothing.
void CDlgJunctor::OnOK() {
    // Pressing Enter while another control has focus also sends IDOK; this test ignores it.
    if (::GetFocus() != ::GetDlgItem(m_hWnd, IDOK)) return;
    UpdateData(TRUE);
    if (!VerificaSelezione()) return;
    // The boxes are written into the lane set before the settings are saved, so the save includes
    // them.
    if (CLanePars* corsie = m_pSettings->GetParCorsie())
        corsie->SetCorsie(m_nCorsiaImm != 0, m_nCorsiaUsc != 0, m_nCorsiaSx != 0, m_nUrbano != 0);
    OperazioneStili(CXmlWriterJunctor::MODO_IMPOSTAZIONI, L"", L"");
    LeggiControlli();
    m_nCodice = DISEGNA;
    EndDialog(IDOK);
}

// Closes with IDCANCEL without validating; the code tells the caller to pick roads again. The
// controls are read first so the legs keep their state.
void CDlgJunctor::OnBnClickedSelezioneTracciati() {
    LeggiControlli();
    m_nCodice = SELEZIONE_TRACCIATI;
    EndDialog(IDCANCEL);
}

// Unlike road selection, the preview needs a valid selection first.
void CDlgJunctor::OnBnClickedAnteprima() {
    if (!VerificaSelezione()) return;
    LeggiControlli();
    m_nCodice = ANTEPRIMA;
    EndDialog(IDCANCEL);
}

// Nothing is read back from the controls.
void CDlgJunctor::OnCancel() {
    m_nCodice = ANNULLA;
    EndDialog(IDCANCEL);
}

void CDlgJunctor::OnBnClickedHelp() { CDlgParCorsie::ApriGuida(); }

void CDlgJunctor::OnBnClickedImmagine() { AlternaImmagine(); }

// Moves what lies right of the panel by d pixels and widens the dialog and its
// two top group boxes by as much.
void CDlgJunctor::SpostaControlli(int d) {
    CRect r;
    GetWindowRect(&r);
    SetWindowPos(nullptr, 0, 0, r.Width() + d, r.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int id : {IDC_BUTTON_IMMAGINE, IDCANCEL, IDOK, IDC_BUTTON_ANTEPRIMA, IDC_BUTTON_HELP, IDC_BUTTON_IMPOSTAZIONI}) {
        CWnd* c = GetDlgItem(id);
        c->GetWindowRect(&r);
        ScreenToClient(&r);
        c->SetWindowPos(nullptr, r.left + d, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (int id : {IDC_GROUP_STILI, IDC_GROUP_PARAMETRI}) {
        CWnd* c = GetDlgItem(id);
        c->GetWindowRect(&r);
        c->SetWindowPos(nullptr, 0, 0, r.Width() + d, r.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CDlgJunctor::AlternaImmagine() {
    // Nothing happens unless all ten controls and the tree exist.
    for (int id : {IDC_BUTTON_IMMAGINE, IDCANCEL, IDOK, IDC_BUTTON_IMPOSTAZIONI, IDC_BUTTON_ANTEPRIMA, IDC_BUTTON_HELP,
                   IDC_GROUP_STILI, IDC_GROUP_PARAMETRI, IDC_CORNICE, IDC_IMMAGINE})
        if (!::GetDlgItem(m_hWnd, id)) return;
    if (!m_otParametri.m_hWnd) return;
    CRect albero;
    m_otParametri.GetWindowRect(&albero);
    ScreenToClient(&albero);
    // The panel is a square as tall as the tree, 20 pixels to its right. Example: a tree 300 high
    // widens the dialog by 320, and the panel is 300 by 300.
    const int h = albero.Height(), d = h + 20;
    const bool apri = !m_pSettings->GetPannelloImmagine();
    CWnd* cornice = GetDlgItem(IDC_CORNICE);
    CWnd* bottone = GetDlgItem(IDC_BUTTON_IMMAGINE);
    // A new arrow is loaded on each toggle; the previous one is deleted only after the button
    // holds the new one.
    HBITMAP freccia = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(apri ? IDB_IMMAGINE_APERTA : IDB_IMMAGINE_CHIUSA));
    m_pSettings->SetPannelloImmagine(apri);
    if (apri) {
        SpostaControlli(d);
        for (CWnd* c : {cornice, static_cast<CWnd*>(&m_stImmagine)}) {
            c->SetWindowPos(nullptr, albero.right + 20, albero.top, h, h, SWP_NOZORDER | SWP_NOACTIVATE);
            c->ShowWindow(SW_SHOW);
        }
        // Before any row was focused the panel shows the first parameter's
        // picture rather than nothing.
        if (m_pSettings->GetImmagine().IsEmpty()) m_pSettings->SetImmagine(ImmaginePrimaRiga());
        MostraImmagine();
        bottone->SetWindowText(L"<<");
    } else {
        SpostaControlli(-d);
        cornice->ShowWindow(SW_HIDE);
        m_stImmagine.ShowWindow(SW_HIDE);
        // SetBitmap returns the picture the static held, which is deleted so closing the panel
        // frees it.
        if (HBITMAP vecchia = m_stImmagine.SetBitmap(nullptr)) DeleteObject(vecchia);
        bottone->SetWindowText(L">>");
    }
    ::SendMessageW(bottone->m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(freccia));
    if (m_hFreccia) DeleteObject(m_hFreccia);
    m_hFreccia = freccia;
    // The width changed, so the dialog is centred again.
    CenterWindow();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Uses the focused row when it is a leaf, else the first row of the first group. Returns an empty
// name when that row is not a parameter spinner.
CString CDlgJunctor::ImmaginePrimaRiga() {
    COptionTreeItem* riga = m_otParametri.GetFocusedItem();
    if (!riga || riga->GetFirstChild()) {
        COptionTreeItem* gruppo = m_otParametri.GetRootItem()->GetFirstChild();
        riga = gruppo ? gruppo->GetFirstChild() : nullptr;
    }
    auto* spinner = dynamic_cast<CMyOptionTreeItemSpinnerDec*>(COptionTreeItemSpinnerDec::FromItem(riga));
    return spinner ? spinner->GetImmagine() : CString();
}

// Rows with children are groups and are ignored. The name is stored even with the panel closed, so
// opening it shows the last row chosen.
void CDlgJunctor::OnParametroSelezionato(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    COptionTreeItem* riga = nm ? reinterpret_cast<NMOPTIONTREE*>(nm)->otiItem : nullptr;
    if (!riga || riga->GetFirstChild() || !m_pSettings) return;
    // Only a parameter row has a picture; any other row leaves the name.
    auto* spinner = dynamic_cast<CMyOptionTreeItemSpinnerDec*>(COptionTreeItemSpinnerDec::FromItem(riga));
    if (!spinner) return;
    m_pSettings->SetImmagine(spinner->GetImmagine());
    if (m_pSettings->GetPannelloImmagine()) MostraImmagine();
}

void CDlgJunctor::MostraImmagine() {
    const CString nome = m_pSettings->GetImmagine();
    CWnd* cornice = GetDlgItem(IDC_CORNICE);
    // Needs a name, the frame and the static; otherwise the panel keeps its current picture.
    if (nome.IsEmpty() || !cornice || !m_stImmagine.m_hWnd) return;
    CRect r;
    cornice->GetWindowRect(&r);
    ScreenToClient(&r);
    CImmagineMgr immagine;
    immagine.SetMargine(5);
    immagine.SetCornice(r.Width(), r.Height());
    // The frame's rectangle, in client coordinates, bounds the picture, with a margin of 5.
    immagine.MostraDaCartella(m_pSettings->GetCartella(), nome, &m_stImmagine, &r);
}

// The committed row's coupling rules. Rows 2-5, 10 and 13 use the current
// leg; without one the rows are only read back and rewritten.
void CDlgJunctor::OnParametroModificato(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    COptionTreeItem* riga = nm ? reinterpret_cast<NMOPTIONTREE*>(nm)->otiItem : nullptr;
    CConstrPars* p = m_otParametri.GetParametri();
    if (!riga || !p || !m_pSettings) return;
    CSecondariaJunctor* ramo = RamoCorrente();
    const bool tricentrica = m_pSettings->GetTricentrica();
    const int id = riga->GetId();
    if (id == 2 || (id >= 3 && id <= 5)) {
        // s, b1 and b2 always give points; an h may leave the apex off the leg.
        const double hPrima = p->h.GetValore();
        m_otParametri.LeggiValori();
        if (ramo && m_pPrincipale) {
            // The log length before the computation, so only the messages it adds are shown.
            const int inizio = ramo->GetLog().GetLength();
            // For row 2 the third flag is set; for rows 3 to 5 the fourth is.
            const bool calcolata = ramo->CalcolaIsola(m_pPrincipale, false, id == 2, id != 2);
            // A value is rejected only when row 2 fails and the leg reports a missing apex; other
            // failures keep the new value.
            if (!calcolata && id == 2 && ramo->GetApiceMancante())
                RifiutaValoreIsola(p->h, hPrima, ramo->GetLog().Mid(inizio));
        }
        // Written back after a rejection as well, so the row shows the restored h.
        m_otParametri.ScriviValori();
    } else if (id == 10) {
        m_otParametri.LeggiValori();
        // Without a current leg the value is stored but no radius is recomputed.
        if (ramo) p->RicalcolaRaggioInternoUscita(ramo->GetSemiLarghezzaSx());
    } else if (id == 13) {
        m_otParametri.LeggiValori();
        if (ramo) p->RicalcolaRaggioInternoImmissione(ramo->GetSemiLarghezzaDx());
    } else if (tricentrica && ((id >= 23 && id <= 25) || (id >= 30 && id <= 32))) {
        const int primo = id <= 25 ? 23 : 30;
        m_otParametri.LeggiValori();
        // Example: row 24 gives primo 23 and side 0, with only the second flag true.
        p->AccoppiaRaggi(id <= 25 ? 0 : 1, id == primo, id == primo + 1, id == primo + 2);
        m_otParametri.ScriviValori();
    } else if (!tricentrica && ((id >= 26 && id <= 28) || (id >= 33 && id <= 35))) {
        const bool uscita = id <= 28;
        const int primo = uscita ? 26 : 33;
        // Example: row 34 gives the entry side, primo 33 and a2e, with the second flag true.
        CSingleConstrPar* angoli[] = {uscita ? &p->a1u : &p->a1e, uscita ? &p->a2u : &p->a2e, uscita ? &p->a3u : &p->a3e};
        // The old value in radians, the unit the rule works in.
        const double vecchio = angoli[id - primo]->CSingleConstrPar::GetValore();
        m_otParametri.LeggiValori();
        p->RipartisciAngoli(vecchio, uscita ? 0 : 1, id == primo, id == primo + 1, id == primo + 2);
        m_otParametri.ScriviValori();
    }
}

// A value of the island that the leg cannot hold: the leg axis does not
// reach the apex. The island keeps its points (a failed computation moves
// none), the row its last value, and the person is told why.
void CDlgJunctor::RifiutaValoreIsola(CSingleConstrPar& parametro, double vecchio, const CString& motivi) {
    CString testo = TranslateText(L"Valore non accettato: ");
    testo += parametro.GetNome() + L" = " + FormattaNumeroCon(L"%g", parametro.GetValore()) + L"\r\n";
    testo += motivi;
    testo += TranslateText(L"Si mantiene il valore precedente: ");
    testo += parametro.GetNome() + L" = " + FormattaNumeroCon(L"%g", vecchio) + L".";
    parametro.SetValore(vecchio);
    AfxMessageBox(testo, MB_OK);
}
