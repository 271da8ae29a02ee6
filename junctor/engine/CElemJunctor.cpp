#include "CElemJunctor.h"

#include <cmath>

#include "CCigliBanchineMgr.h"
#include "QvEngineering.h"
#include "TranslatorBinding.h"

namespace {

bool ApriPolilinea(const ads_name nome, AcDbEntity*& entita) {
    AcDbObjectId id;
    if (acdbGetObjectId(id, nome) != Acad::eOk) return false;
    return acdbOpenObject(entita, id, AcDb::kForRead) == Acad::eOk;
}

void Chiudi(AcDbEntity*& entita, datipoli*& lista) {
    if (entita) {
        entita->close();
        entita = nullptr;
    }
    LiberaDATIPOLI(&lista);
}

// A vertex closer than this to the next one makes a segment of no length.
constexpr double kStessoVertice = 1e-6;

// Drops the segments of no length (a vertex drawn twice): the later vertex
// of the pair stays, with the bulge of the segment that leaves it. Such a
// segment has no direction, and an offset that skips it puts the arc of the
// segment before it on the chord after it.
void TogliSegmentiNulli(datipoli** lista) {
    if (!lista || !*lista) return;
    const double progIniziale = (*lista)->prog;
    bool tolti = false;
    datipoli** n = lista;
    while (*n && (*n)->next) {
        datipoli* v = *n;
        if (std::hypot(v->next->x - v->x, v->next->y - v->y) < kStessoVertice) {
            *n = v->next;
            delete v;
            tolti = true;
        } else {
            n = &v->next;
        }
    }
    if (tolti) ProgDATIPOLI(*lista, progIniziale, nullptr);
}

// A list that ends closer than this to the crossing, with pieces of the
// same edge left apart, is an edge broken there.
constexpr double kVicinoIncrocio = 60;
// Pieces meet end to end within this.
constexpr double kPezziContigui = 0.01;

datipoli* Ultimo(datipoli* l) {
    while (l && l->next) l = l->next;
    return l;
}
double Distanza(const datipoli* a, const datipoli* b) { return std::hypot(a->x - b->x, a->y - b->y); }

// Joins to the list every other piece that meets it end to end (either
// way round), until none does: the pieces of one edge read as one list.
// Answers how many pieces stay apart.
int UnisciPezzi(const std::vector<std::array<int64_t, 2>>& altri, datipoli** lista) {
    if (!lista || !*lista || altri.empty()) return 0;
    std::vector<datipoli*> pezzi;
    for (const auto& nome : altri) {
        const ads_name n = {nome[0], nome[1]};
        datipoli* l = nullptr;
        if (LeggiDATIPOLI(n, &l, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) && l &&
            l->next)
            pezzi.push_back(l);
        else
            LiberaDATIPOLI(&l);
    }
    const double progIniziale = (*lista)->prog;
    for (bool unito = true; unito;) {
        unito = false;
        for (datipoli*& pezzo : pezzi) {
            if (!pezzo) continue;
            datipoli* fine = Ultimo(*lista);
            const bool dopo = Distanza(fine, pezzo) < kPezziContigui || Distanza(fine, Ultimo(pezzo)) < kPezziContigui;
            const bool prima = !dopo && (Distanza(*lista, Ultimo(pezzo)) < kPezziContigui ||
                                         Distanza(*lista, pezzo) < kPezziContigui);
            if (!dopo && !prima) continue;
            if (dopo) {
                if (Distanza(fine, pezzo) >= kPezziContigui) InvertiDatiPoli(&pezzo);
                // The piece's first vertex is the list's last one.
                fine->bulge = pezzo->bulge;
                fine->next = pezzo->next;
                delete pezzo;
            } else {
                if (Distanza(*lista, Ultimo(pezzo)) >= kPezziContigui) InvertiDatiPoli(&pezzo);
                datipoli* coda = Ultimo(pezzo);
                coda->bulge = (*lista)->bulge;
                coda->next = (*lista)->next;
                delete *lista;
                *lista = pezzo;
            }
            pezzo = nullptr;
            unito = true;
        }
    }
    int rimasti = 0;
    for (datipoli*& pezzo : pezzi) {
        rimasti += pezzo != nullptr;
        LiberaDATIPOLI(&pezzo);
    }
    ProgDATIPOLI(*lista, progIniziale, nullptr);
    return rimasti;
}

// Turns a list of an edge, shoulder or island edge round when it was drawn
// against its axis's chainage: its kind and owner say which edge it is, its
// direction says nothing, and every step reads it in the axis's direction.
void InChainage(const datipoli* asse, datipoli** lista) {
    if (!asse || !lista || !*lista || !(*lista)->next) return;
    const datipoli* ultimo = *lista;
    while (ultimo->next) ultimo = ultimo->next;
    const ads_point primo = {(*lista)->x, (*lista)->y, 0}, fine = {ultimo->x, ultimo->y, 0};
    double d = 0, progPrimo = 0, progFine = 0;
    ads_point piede;
    if (!DistPPoly(asse, primo, &d, piede, &progPrimo, nullptr, nullptr, nullptr, 0) ||
        !DistPPoly(asse, fine, &d, piede, &progFine, nullptr, nullptr, nullptr, 0))
        return;
    if (progFine < progPrimo) InvertiDatiPoli(lista);
}

// The side of the axis a list lies on, at its middle: 1 right, -1 left, 0
// when it cannot be told.
int LatoDellAsse(const datipoli* asse, const datipoli* lista) {
    if (!asse || !lista) return 0;
    double lunghezza = 0;
    const datipoli* ultimo = lista;
    while (ultimo->next) ultimo = ultimo->next;
    lunghezza = ultimo->prog - lista->prog;
    ads_point medio;
    if (XYdaProgsuDatiPoli(lista, lista->prog + lunghezza / 2, medio, nullptr) != 0) return 0;
    double d = 0;
    ads_point piede;
    if (!DistPPoly(asse, medio, &d, piede, nullptr, nullptr, nullptr, nullptr, 1) || d == 0) return 0;
    return d > 0 ? 1 : -1;
}

}  // namespace

CElemJunctor::CElemJunctor(const wchar_t* nome, const ads_name asse) {
    Inizializza();
    m_nome = nome ? nome : L"";
    m_asse.nome[0] = asse[0];
    m_asse.nome[1] = asse[1];
}

CElemJunctor::~CElemJunctor() { CElemJunctor::Chiudi(); }

void CElemJunctor::Inizializza() {
    m_tolleranza = 0.001;
    m_aperto = 0;
    m_asse.entita = nullptr;
    m_asse.lista = nullptr;
    for (Polilinea& p : m_slot) {
        p.trovato = 0;
        p.entita = nullptr;
        p.lista = nullptr;
    }
}

bool CElemJunctor::Prepara() { return true; }

void CElemJunctor::GetAdsNameAsse(ads_name nome) const {
    nome[0] = m_asse.nome[0];
    nome[1] = m_asse.nome[1];
}

void CElemJunctor::GetAdsName(Slot s, ads_name nome) const {
    nome[0] = m_slot[s].nome[0];
    nome[1] = m_slot[s].nome[1];
}

bool CElemJunctor::Apri() {
    if (m_aperto) return true;
    m_aperto = 1;
    AcDbObjectId id;
    if (acdbGetObjectId(id, m_asse.nome) != Acad::eOk) return false;
    tracciato* record = nullptr;
    if (GetTracciato(id, &record) && record) {
        m_nomeInterno = CTRACCIATO::getNomeInterno(record);
        LiberaTracciato(&record);
    }
    Polilinea* ordine[] = {&m_asse,
                           &m_slot[kCiglioDx],
                           &m_slot[kCiglioSx],
                           &m_slot[kBanchinaDx],
                           &m_slot[kBanchinaSx],
                           m_slot[kCiglioIsolaDx].trovato ? &m_slot[kCiglioIsolaDx] : nullptr,
                           m_slot[kCiglioIsolaSx].trovato ? &m_slot[kCiglioIsolaSx] : nullptr};
    // Each list is read as soon as its entity is open, so that a failure
    // leaves everything before it complete and Valida names what is missing.
    for (Polilinea* p : ordine) {
        if (!p) continue;
        if (!ApriPolilinea(p->nome, p->entita)) return false;
        if (!LeggiDATIPOLI(p->nome, &p->lista, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
            return false;
        p->spezzato = false;
        if (p != &m_asse && UnisciPezzi(p->altri, &p->lista) > 0) {
            // Pieces left apart, and the list ends near the crossing: the
            // edge is broken there (named when the leg fails).
            const datipoli* ultimo = p->lista;
            while (ultimo && ultimo->next) ultimo = ultimo->next;
            const double d = std::fmin(std::hypot(p->lista->x - m_riferimento[0], p->lista->y - m_riferimento[1]),
                                       std::hypot(ultimo->x - m_riferimento[0], ultimo->y - m_riferimento[1]));
            p->spezzato = d < kVicinoIncrocio;
        }
        TogliSegmentiNulli(&p->lista);
        if (p != &m_asse) InChainage(m_asse.lista, &p->lista);
    }
    return true;
}

bool CElemJunctor::Valida() {
    struct Prova {
        const Polilinea* p;
        const wchar_t* riga;
    } prove[] = {
        {&m_asse, L" - Asse non valido!\r\n "},
        {&m_slot[kCiglioDx], L" - Ciglio destro non valido!\r\n "},
        {&m_slot[kCiglioSx], L" - Ciglio sinistro non valido!\r\n "},
        {&m_slot[kBanchinaDx], L" - Banchina destra non valida!\r\n "},
        {&m_slot[kBanchinaSx], L" - Banchina sinistra non valida!\r\n "},
    };
    for (const Prova& t : prove) {
        if (!t.p->entita || !t.p->lista) {
            m_log += TranslateText(t.riga);
            return false;
        }
    }
    return true;
}

bool CElemJunctor::LatiGiusti() {
    // The right edge and shoulder on the right of the axis, the left ones on
    // its left: an axis drawn against its chainage, its edges' tags kept,
    // has them the wrong way round, and every step would build on the wrong
    // side (the log then blamed the island's values).
    for (Slot k : {kCiglioDx, kBanchinaDx, kCiglioSx, kBanchinaSx}) {
        const int lato = LatoDellAsse(m_asse.lista, m_slot[k].lista);
        const bool destro = k == kCiglioDx || k == kBanchinaDx;
        if (lato != 0 && (lato > 0) != destro) {
            CString riga;
            riga.Format(TranslateText(L" - Strada %s: i cigli e le banchine stanno dal lato opposto dell'asse "
                                      L"(asse disegnato contro la progressiva?).\r\n"),
                        static_cast<LPCWSTR>(m_nome));
            m_log += riga;
            return false;
        }
    }
    return true;
}

void CElemJunctor::Chiudi() {
    m_aperto = 0;
    ::Chiudi(m_asse.entita, m_asse.lista);
    for (Polilinea& p : m_slot) ::Chiudi(p.entita, p.lista);
}

bool CElemJunctor::DistanzaDueVie(const datipoli* da, const datipoli* a, double& distanza) {
    if (!da || !a) return false;
    ads_point piede;
    double prog = 0;
    ads_point primo = {a->x, a->y, a->z};
    double d = 0;
    if (DistPPoly(da, primo, &d, piede, &prog, nullptr, nullptr, nullptr, 1)) {
        distanza = d;
        return true;
    }
    ads_point inverso = {da->x, da->y, da->z};
    if (DistPPoly(a, inverso, &d, piede, &prog, nullptr, nullptr, nullptr, 1)) {
        distanza = d;
        return true;
    }
    // Neither start has a foot on the other list: nothing was measured.
    return false;
}

bool CElemJunctor::CalcolaDistanzeBanchine() {
    double dx = 0, sx = 0;
    if (!DistanzaDueVie(m_slot[kCiglioDx].lista, m_slot[kBanchinaDx].lista, dx)) return false;
    if (!DistanzaDueVie(m_slot[kCiglioSx].lista, m_slot[kBanchinaSx].lista, sx)) return false;
    m_distBanchinaDx = std::fabs(dx);
    m_distBanchinaSx = std::fabs(sx);
    return true;
}

CString CElemJunctor::PezziSeparati() const {
    const wchar_t* nomi[] = {L"ciglio destro", L"ciglio sinistro", L"banchina destra", L"banchina sinistra",
                             L"ciglio destro dell'isola", L"ciglio sinistro dell'isola"};
    CString righe;
    for (int k = 0; k < kNumSlot; ++k) {
        if (!m_slot[k].spezzato) continue;
        // Each translation kept on its own: the translator's text lasts
        // until its next call.
        const CString formato = TranslateText(
            L" - Strada %s: %s in pezzi che non si toccano vicino all'incrocio; unirli in una polilinea.\r\n");
        const CString nome = TranslateText(nomi[k]);
        CString riga;
        riga.Format(formato, static_cast<LPCWSTR>(m_nome), static_cast<LPCWSTR>(nome));
        righe += riga;
    }
    return righe;
}

bool CElemJunctor::CercaElementiAssociati(const ads_point riferimento, int modo) {
    m_riferimento[0] = riferimento[0];
    m_riferimento[1] = riferimento[1];
    m_riferimento[2] = riferimento[2];
    CCigliBanchineMgr mgr;
    mgr.Inizializza(m_nome, m_tipo, modo, riferimento);
    if (!mgr.CercaEScegli()) return false;
    ads_name nomi[kNumSlot];
    BYTE trovati[kNumSlot];
    for (int k = 0; k < kNumSlot; ++k) GetAdsName(static_cast<Slot>(k), nomi[k]);
    mgr.GetRisultati(nomi[0], trovati[0], nomi[1], trovati[1], nomi[2], trovati[2], nomi[3], trovati[3], nomi[4],
                     trovati[4], nomi[5], trovati[5]);
    for (int k = 0; k < kNumSlot; ++k) {
        m_slot[k].trovato = trovati[k];
        m_slot[k].nome[0] = nomi[k][0];
        m_slot[k].nome[1] = nomi[k][1];
        m_slot[k].altri.clear();
        if (!trovati[k]) continue;
        const auto& candidati = mgr.Candidati(k);
        for (INT_PTR i = 0; i < candidati.GetSize(); ++i)
            if (i != mgr.Scelto(k)) m_slot[k].altri.push_back({candidati[i].nome[0], candidati[i].nome[1]});
    }
    return true;
}
