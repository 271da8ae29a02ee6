/*
 * Implements the roundabout model's bookkeeping: a process-wide list of live models, reading and
 * writing its settings by data id, and building the groups of branch axes and carriageway edges.
 * The axis and edge groups are allocated on first use and freed together by liberaGruppi. Members
 * are inserted in order, each before the first member that the new one's ordering test puts it
 * ahead of. An axis or edge still marked not found is reinitialised in place with the geometry
 * just read, so it keeps its position in its group. New branch edges are checked against the outer
 * ring and for duplicates before they enter the model.
 */
#include "CRotatoria3D.h"

#include <algorithm>
#include <cmath>

#include "CAsseRamo.h"
#include "CCiglio3D.h"
#include "CercaTracciati.h"
#include "GyroformCodici.h"
#include "GyroformConstructor.h"
#include "GyroformUtil.h"
#include "IQvObject_DisplaySettings.h"
#include "QvEngineeringConstructor.h"

namespace {

// How far a branch edge's first vertex may lie from the outer ring before creaCiglio refuses the
// edge.
constexpr double kTolAnello = 1e-6;

// The live roundabouts of the process. Made with the first and freed with the
// last, so that a roundabout may outlive the module's other statics and the
// module leaves nothing behind once every roundabout is gone.
std::vector<CRotatoria3D*>* g_modelli = nullptr;
// Edges with either of these two code strings are ring edges, and creaCiglio does not test whether
// they start on the ring.
bool IsCodiceAnello(const wchar_t* codice) {
    CString c(codice);
    return c == L"aCInt" || c == L"aCExt";
}

}  // namespace

// The first construction creates the list through Modelli().
CRotatoria3D::CRotatoria3D() { Modelli().push_back(this); }

CRotatoria3D::~CRotatoria3D() {
    auto& modelli = Modelli();
    modelli.erase(std::remove(modelli.begin(), modelli.end(), this), modelli.end());
    // The list is freed with the last model, and a later construction creates a new one through
    // Modelli().
    if (modelli.empty()) {
        delete g_modelli;
        g_modelli = nullptr;
    }
    liberaGruppi();
}

std::vector<CRotatoria3D*>& CRotatoria3D::Modelli() {
    if (!g_modelli) g_modelli = new std::vector<CRotatoria3D*>();
    return *g_modelli;
}

// When the model was not replaced, this shows no message and returns false.
bool CRotatoria3D::segnalaSostituito() const {
    if (!m_sostituito) return false;
    gyroform::Messaggio(gyroform::Traduci(L"La pianta di questa rotatoria è stata letta di nuovo da un altro modello, "
                                          L"che ne ha preso il disegno: ") +
                        m_nomePianta);
    return true;
}

// Libera takes an array of IQvObject pointers, so each group pointer is passed through a local.
// The members are then cleared so that gruppoAssi and gruppoCigli allocate fresh groups if they
// are called again.
void CRotatoria3D::liberaGruppi() {
    IQvObject* cigli = m_cigli;
    IQvObject* assi = m_assi;
    QvEngineeringConstructor::Libera(&cigli, 1);
    QvEngineeringConstructor::Libera(&assi, 1);
    m_cigli = nullptr;
    m_assi = nullptr;
}

int CRotatoria3D::GetTipo() const { return TIPO_ROTATORIA3D; }

CDato CRotatoria3D::GetDato(int id, bool* ok) const { return gyroform::DatoLetto(*this, id, ok); }

// The id is set first, so dato carries the requested id even when it is unknown and 0 is returned.
int CRotatoria3D::LeggiDato(int id, CDato& dato) const {
    dato.SetId(id);
    switch (id) {
        case DATO_ROTATORIA_NOME: dato = CDato(id, m_nome); return 1;
        case DATO_ROTATORIA_PIANTA: dato = CDato(id, m_nomePianta); return 1;
        case DATO_ROTATORIA_PASSO_SEZIONI: dato = CDato(id, m_passoSezioni); return 1;
        case DATO_ROTATORIA_PASSO_DISCR: dato = CDato(id, m_passoDiscr); return 1;
        case DATO_ROTATORIA_QUOTA_RIF: dato = CDato(id, m_quotaRiferimento); return 1;
        case DATO_ROTATORIA_PEND_MIN: dato = CDato(id, m_pendMin); return 1;
        case DATO_ROTATORIA_PEND_MAX: dato = CDato(id, m_pendMax); return 1;
        case DATO_ROTATORIA_RICALCOLA_PENDENZE: dato = CDato(id, m_ricalcolaPendenzeRami); return 1;
        default: return 0;
    }
}

// The modo argument is ignored. Any value that DatoAmmesso rejects is refused with 0 before its id
// is examined.
int CRotatoria3D::SetDato(const CDato& dato, int /*modo*/) {
    if (!gyroform::DatoAmmesso(dato)) return 0;
    switch (dato.GetId()) {
        case DATO_ROTATORIA_NOME:
        case DATO_ROTATORIA_PIANTA: {
            // The names go into the drawing's extended data, which carry
            // 255 bytes: a longer one is refused, and the model keeps its own.
            const CString nome = dato.GetString();
            if (!gyroform::TestoIntero(nome)) {
                gyroform::Messaggio(gyroform::Traduci(
                    dato.GetId() == DATO_ROTATORIA_NOME
                        ? L"Nome della rotatoria troppo lungo (al massimo 255 byte): non impostato."
                        : L"Nome della rotatoria in pianta troppo lungo (al massimo 255 byte): non impostato."));
                return 0;
            }
            (dato.GetId() == DATO_ROTATORIA_NOME ? m_nome : m_nomePianta) = nome;
            return 1;
        }
        // Unlike setPassoSezioni, a refused step shows no message here, and an accepted one does
        // not rebuild the sections.
        case DATO_ROTATORIA_PASSO_SEZIONI:
            if (!passoValido(dato.GetDouble())) return 0;
            m_passoSezioni = dato.GetDouble();
            return 1;
        case DATO_ROTATORIA_PASSO_DISCR:
            if (!passoValido(dato.GetDouble())) return 0;
            m_passoDiscr = dato.GetDouble();
            return 1;
        // Elevations and slopes are stored without any range check.
        case DATO_ROTATORIA_QUOTA_RIF: m_quotaRiferimento = dato.GetDouble(); return 1;
        case DATO_ROTATORIA_PEND_MIN: m_pendMin = dato.GetDouble(); return 1;
        case DATO_ROTATORIA_PEND_MAX: m_pendMax = dato.GetDouble(); return 1;
        case DATO_ROTATORIA_RICALCOLA_PENDENZE: m_ricalcolaPendenzeRami = static_cast<int>(dato.GetInt()); return 1;
        default: return 0;
    }
}

CString CRotatoria3D::GetNomeTipo() const { return gyroform::Traduci(L"Rotatoria3D"); }

int CRotatoria3D::GetElencoDati(CDato** dati, int* numero, int /*contesto*/) const {
    // Each row holds {type, id}, and the ids match the DatoRotatoria values, which skip 5 and 6.
    static const int voci[8][2] = {{CDato::Testo, 1}, {CDato::Testo, 2}, {CDato::Reale, 3}, {CDato::Reale, 4},
                                   {CDato::Reale, 7}, {CDato::Reale, 8}, {CDato::Reale, 9}, {CDato::Intero, 10}};
    // With a null output pointer nothing is allocated and 0 is returned.
    if (!dati || !numero) return 0;
    *dati = CDato::AllocaArrayCDato(8);
    *numero = 8;
    for (int i = 0; i < 8; ++i) {
        CDato& d = (*dati)[i];
        d.SetId(voci[i][1]);
        d.SetTipo(voci[i][0]);
        d.SetEtichetta(GetDatoStringa(voci[i][1], 3, 999999999));
    }
    return 1;
}

int CRotatoria3D::setPassoSezioni(double passoSezioni) {
    if (!passoValido(passoSezioni)) {
        rifiutaPasso(L"Passo delle sezioni non ammesso: ", passoSezioni);
        return 0;
    }
    // If the step is unchanged, the sections are not rebuilt.
    if (passoSezioni == m_passoSezioni) return 1;
    m_passoSezioni = passoSezioni;
    calcolaNodiESezioni();
    return 1;
}

// For example, passo 30 gives the translated text followed by "30 (0.01 - 25)", because %g drops
// the trailing zeros.
void CRotatoria3D::rifiutaPasso(const wchar_t* testo, double passo) {
    CString valore, intervallo;
    valore.Format(L"%g", passo);
    intervallo.Format(L" (%g - %g)", kPassoMinimo, kPassoMassimo);
    gyroform::Messaggio(gyroform::Traduci(testo) + valore + intervallo);
}

void CRotatoria3D::getCentro(double centro[3]) const {
    for (int i = 0; i < 3; ++i) centro[i] = m_centro[i];
}

void CRotatoria3D::setCentro(const double centro[3]) {
    for (int i = 0; i < 3; ++i) m_centro[i] = centro[i];
}

// This returns null when allocation fails. The constructor is set only on an object that was
// actually allocated.
IQvObject_Group* CRotatoria3D::gruppoAssi() {
    if (!m_assi) {
        m_assi = static_cast<IQvObject_Group*>(QvEngineeringConstructor::Alloca(TIPO_GRUPPO, nullptr));
        if (m_assi) m_assi->SetConstructor(GyroformMain::getConstructor());
    }
    return m_assi;
}

IQvObject_Group* CRotatoria3D::gruppoCigli() {
    if (!m_cigli) {
        m_cigli = static_cast<IQvObject_Group*>(QvEngineeringConstructor::Alloca(TIPO_GRUPPO, nullptr));
        if (m_cigli) m_cigli->SetConstructor(GyroformMain::getConstructor());
    }
    return m_cigli;
}

CCiglio3D* CRotatoria3D::getAnelloEsterno() const {
    return trovaCiglio(CIGLIO_ANELLO_ESTERNO, nullptr);
}

// This is a linear scan that returns the first edge matching both the code and the axis pointer; a
// null axis matches only edges without an axis.
CCiglio3D* CRotatoria3D::trovaCiglio(int codice, const CAsseRamo* asse) const {
    if (!m_cigli) return nullptr;
    for (IQvObject_GroupMember* m = m_cigli->GetFirstMember(); m; m = m->GetNext()) {
        auto* c = static_cast<CCiglio3D*>(m->GetObject());
        if (c->getCodiceEnum() == codice && c->getAsseRamo() == asse) return c;
    }
    return nullptr;
}

// An axis is matched by name and direction. A live match is returned untouched, and an empty name
// skips the search. Otherwise a polyline is built, either from the alignment with that internal
// name (reversed when direzione is false) or from the vertices of the drawing entity. That
// polyline may be null when neither source yields one.
CAsseRamo* CRotatoria3D::trovaOCreaAsse(const wchar_t* nomeAsse, const wchar_t* riferimento, bool daTracciato,
                                        bool direzione, double posizioneAnello) {
    CString nome(nomeAsse);
    CAsseRamo* trovato = nullptr;
    if (!nome.IsEmpty() && gruppoAssi()) {
        for (IQvObject_GroupMember* m = m_assi->GetFirstMember(); m; m = m->GetNext()) {
            auto* a = static_cast<CAsseRamo*>(m->GetObject());
            if (a->getNome() == nome && a->getDirezioneTracciato() == direzione) {
                trovato = a;
                break;
            }
        }
        // A match still marked not found falls through, so it can be rebuilt from the geometry
        // read now.
        if (trovato && !trovato->isNonTrovato()) return trovato;
    }

    datipoli* polilinea = nullptr;
    ICTRACCIATO* tracciato = nullptr;
    if (daTracciato) {
        if (GetTracciatoByNomeInterno(&tracciato, riferimento, nullptr) && tracciato) {
            polilinea = allocaDATIPOLI(tracciato->getDatiPoli());
            if (!direzione) InvertiDatiPoli(&polilinea);
        }
    } else {
        // The entity is looked up in the same database as the model's block reference.
        ZylPolylineID entita(ZylEntityID(riferimento, m_riferimento.GetDatabase()));
        CADDatoArray vertici, bulge;
        if (entita.GetVertici(vertici, bulge)) polilinea = gyroform::PolilineaDaArray(vertici, bulge, nullptr);
    }

    // The reinitialised axis keeps its place in the group, so it is not inserted again.
    if (trovato) {
        trovato->inizializzaAsse(this, nome, polilinea, direzione, tracciato, posizioneAnello);
        trovato->intersecaAnello(false);
        return trovato;
    }
    GyroformConstructor* costruttore = GyroformMain::getConstructor();
    auto* asse = costruttore ? static_cast<CAsseRamo*>(costruttore->Alloca(TIPO_ASSERAMO)) : nullptr;
    // If allocation fails, the polyline and alignment fetched above are freed, because nothing
    // else takes them.
    if (!asse) {
        LiberaDATIPOLI(&polilinea);
        IQvObject* t = tracciato;
        QvEngineeringConstructor::Libera(&t, 1);
        return nullptr;
    }
    asse->inizializzaAsse(this, nome, polilinea, direzione, tracciato, posizioneAnello);
    asse->intersecaAnello(false);
    // The scan runs before insertion, so the new axis never matches itself. For a non-empty name,
    // any axis found here has the other direction, because a same-direction match would have been
    // picked up above.
    bool secondo = false;
    if (gruppoAssi()) {
        for (IQvObject_GroupMember* m = m_assi->GetFirstMember(); m && !secondo; m = m->GetNext())
            secondo = static_cast<CAsseRamo*>(m->GetObject())->getNome() == nome;
    }
    asse->impostaNomeEsportazione(secondo);
    inserisciAsse(asse);
    return asse;
}

// The new axis goes before the first member whose confrontaPosizione returns true for it;
// otherwise it is appended.
void CRotatoria3D::inserisciAsse(CAsseRamo* asse) {
    IQvObject_Group* g = gruppoAssi();
    for (IQvObject_GroupMember* m = g->GetFirstMember(); m; m = m->GetNext()) {
        if (static_cast<CAsseRamo*>(m->GetObject())->confrontaPosizione(asse)) {
            g->InsertBefore(m, asse);
            return;
        }
    }
    g->Append(asse);
}

void CRotatoria3D::inserisciCiglio(CCiglio3D* ciglio) {
    IQvObject_Group* g = gruppoCigli();
    for (IQvObject_GroupMember* m = g->GetFirstMember(); m; m = m->GetNext()) {
        if (static_cast<CCiglio3D*>(m->GetObject())->precede(ciglio)) {
            g->InsertBefore(m, ciglio);
            return;
        }
    }
    g->Append(ciglio);
}

// On input, *ciglio may hold an object to use as the edge. On success it receives the edge that
// was kept; on refusal that object is freed and *ciglio is set to null.
int CRotatoria3D::creaCiglio(IQvObject** ciglio, const wchar_t* codice, CAsseRamo* asse, const CADDatoArray& vertici,
                             const CADDatoArray& bulge) {
    IQvObject* dato = ciglio ? *ciglio : nullptr;
    auto rifiuta = [&](datipoli*& polilinea) {
        LiberaDATIPOLI(&polilinea);
        if (dato) {
            gyroform::Libera(dato);
            *ciglio = nullptr;
        }
        return 0;
    };

    datipoli* ultimo = nullptr;
    datipoli* polilinea = gyroform::PolilineaDaArray(vertici, bulge, &ultimo);

    // A branch edge must start on the outer ring, not outside it.
    CCiglio3D* esterno = getAnelloEsterno();
    // The check applies only once an outer ring exists. Branch edges created before the ring are
    // accepted wherever they start.
    if (!IsCodiceAnello(codice) && esterno && polilinea) {
        double distanza = 1.0;
        ads_point primo = {polilinea->x, polilinea->y, 0.0};
        // distanza is compared only when DistPPoly succeeds. For example, a first vertex 0.001
        // from the ring exceeds 1e-6 and is refused.
        if (DistPPoly(esterno->getPolilinea(), primo, &distanza, nullptr, nullptr, nullptr, nullptr, nullptr, 1) &&
            distanza > kTolAnello)
            return rifiuta(polilinea);
    }

    CCiglio3D* riusato = nullptr;
    CString testoCodice(codice);
    // An edge is matched by its code string and its axis. A live match is a duplicate, while one
    // marked not found is reused.
    if (m_cigli) {
        for (IQvObject_GroupMember* m = m_cigli->GetFirstMember(); m; m = m->GetNext()) {
            auto* c = static_cast<CCiglio3D*>(m->GetObject());
            if (c->getCodice() != testoCodice || c->getAsseRamo() != asse) continue;
            if (!c->isNonTrovato()) {
                gyroform::Messaggio(c->getDescrizione() + gyroform::Traduci(L": ciglio doppio!"));
                return rifiuta(polilinea);
            }
            riusato = c;
            break;
        }
    }

    CCiglio3D* nuovo = riusato;
    // A reused edge keeps its own object, so any object handed in is freed.
    if (riusato) {
        if (dato) {
            gyroform::Libera(dato);
            dato = nullptr;
        }
    } else if (dato) {
        nuovo = dynamic_cast<CCiglio3D*>(dato);
        if (!nuovo) return rifiuta(polilinea);
    } else {
        GyroformConstructor* costruttore = GyroformMain::getConstructor();
        // A branch edge type is chosen when an axis is given, and a ring edge type otherwise.
        IQvObject* o = costruttore ? costruttore->Alloca(asse ? TIPO_CIGLIORAMO3D : TIPO_CIGLIOANELLO3D) : nullptr;
        nuovo = static_cast<CCiglio3D*>(o);
        if (!nuovo) return rifiuta(polilinea);
    }

    nuovo->inizializzaCiglio(this, codice, asse, polilinea, ultimo);
    // A reused edge is already in the group, so only a new one is inserted in order.
    if (!riusato) inserisciCiglio(nuovo);
    if (ciglio) *ciglio = nuovo;
    return 1;
}

IQvObject* CRotatoria3D::creaImpostazioniGruppo() {
    auto* impostazioni =
        static_cast<IQvObject_DisplaySettings*>(QvEngineeringConstructor::Alloca(TIPO_IMPOSTAZIONI_GRUPPO, nullptr));
    // When allocation fails, null is returned and no settings are applied.
    if (!impostazioni) return nullptr;
    impostazioni->Imposta(0, 0);
    impostazioni->Imposta(4, 1);
    impostazioni->Imposta(3, 1);
    impostazioni->Imposta(5, 1);
    return impostazioni;
}
