// Reading a plan roundabout into the model, re-reading it, and reloading a
// model saved in its block.
#include <windows.h>

#include <map>
#include <string>

#include "CAsseRamo.h"
#include "CCiglio3D.h"
#include "CPuntiCiglio.h"
#include "CRotatoria3D.h"
#include "GyroformCodici.h"
#include "GyroformConstructor.h"
#include "GyroformUtil.h"
#include "ICQvLorvent.h"
#include "Ombrix.h"
#include "QvEngineeringConstructor.h"
#include "VociEstese.h"
#include "WinIni.h"

namespace {

// Reads a roundabout drawn in plan into a CRotatoria3D model, reads it again on update, and
// reloads a model saved in a block reference. disegna is the entry point, and the extended data of
// the entity it is given choose the path. With the plan application, it first takes over other
// live models of the same plan, then saved ones, collecting their exported alignments; it then
// runs aggiorna and gives those alignments back to the rebuilt edges. With the 3D application, it
// reloads the model through caricaDaBlocco. aggiorna clears the block, reads circles, plan
// polylines and road edges, drops what was not found again, moves everything to the centre, writes
// the polylines and builds the geometry. These methods share m_blocco, m_riferimento,
// m_nomePianta, m_centro, m_assi, m_cigli, m_sostituito and m_salvatoNonValido.
constexpr const wchar_t* kAppPianta = L"QV-VORTANA-INTERS-ROTV1";
constexpr const wchar_t* kAppCigliStrada = L"QV-VORTANA-NPOLI";

// The codes a branch edge may carry. leggiPolilinea ignores a plan polyline with any other code,
// and leggiCiglioSalvato skips a saved edge that has neither these codes nor a ring code.
bool IsCodiceRamo(const CString& c) { return c == L"rCEOut" || c == L"rCIOut" || c == L"rCIIn" || c == L"rCEIn"; }
bool IsCodiceAnello(const CString& c) { return c == L"aCInt" || c == L"aCExt"; }
// Only for these side codes does the axis keep the vertex list it is given; for any other code
// leggiCigliTracciato frees the list right after handing it over.
bool IsLatoStrada(const CString& c) { return c == L"CDX" || c == L"CSX" || c == L"CIDX" || c == L"CISX"; }

// Returns an empty string both when the item is missing and when it is not text, so callers that
// must tell the two apart check Voce themselves, as leggiPolilinea does.
CString Testo(const CADDatoArray& dati, int inizio, int k) {
    const CADDatoArray::CADDato* v = gyroform::Voce(dati, inizio, k, CADDatoArray::Testo);
    return v ? CString(v->GetStringa()) : CString();
}

// The extended data of every application, through request -3.
bool DatiEstesi(const ZylEntityID& entita, CADDatoArray& dati) {
    CADDatoArray richiesta;
    richiesta.AddRichiesta(-3);
    entita.GetDati(richiesta);
    // Fails unless the answer is exactly one array, and an empty array also fails, so callers skip
    // entities that have nothing attached.
    if (richiesta.GetCount() != 1 || richiesta[0].GetTipo() != CADDatoArray::Array) return false;
    dati = *richiesta[0].GetArray();
    return dati.GetCount() > 0;
}

// With a null applicazione only the type is filtered, which lets aggiorna select polylines of any
// application in its block.
CADDatoArray Filtro(const wchar_t* tipo, const wchar_t* applicazione) {
    CADDatoArray f;
    f.Add(5020, tipo);
    if (applicazione) f.Add(1001, applicazione);
    return f;
}

// The saved edge's (key, value) pairs after the application and its flag.
const CADDatoArray::CADDato* Coppia(const CADDatoArray& items, int chiave) {
    // Starts at 2 and stops while a value still follows a key; a key that is not an integer is
    // stepped over as a pair. For items [app, flag, 1, "x", 2, "P"], key 2 gives "P".
    for (int i = 2; i + 1 < items.GetCount(); i += 2)
        if (items[i].GetTipo() == CADDatoArray::Intero && items[i].GetInt() == chiave) return &items[i + 1];
    return nullptr;
}

// What tells an edge from the others of its model: its code, its axis and
// the axis's direction, as its saved data give them.
std::wstring Identita(const CString& codice, const CString& asse, int direzione) {
    // Fields are joined by newlines: code "rCEOut", axis "A1" and direction 1 give
    // "rCEOut\nA1\n1".
    return std::wstring(codice.GetString()) + L"\n" + asse.GetString() + L"\n" + std::to_wstring(direzione);
}

// The same for an edge of a model in memory.
std::wstring IdentitaCiglio(CCiglio3D& c) {
    CDato asse, direzione;
    const bool conAsse = c.LeggiDato(DATO_CIGLIO_NOME_ASSE, asse) == 1;
    // A missing axis gives an empty field and a missing direction gives 0, the same defaults
    // prendiModelloEsistente uses for saved pairs, so keys built from memory and keys built from
    // saved data match.
    const int verso = c.LeggiDato(DATO_CIGLIO_DIREZIONE, direzione) == 1 ? static_cast<int>(direzione.GetInt()) : 0;
    return Identita(c.getCodice(), conAsse ? asse.GetString() : CString(), verso);
}

// The plan roundabout a saved model's block reference belongs to (its key-2 pair).
CString PiantaDelModello(const ZylEntityID& riferimento) {
    CADDatoArray dati;
    // A missing piece (no extended data, no application, no text pair 2) gives an empty plan name.
    if (!riferimento.GetDatiEstesi(dati)) return CString();
    int inizio = gyroform::TrovaApplicazione(dati, APP_ROTATORIA_3D);
    if (inizio < 0) return CString();
    const CADDatoArray items = gyroform::ItemsApplicazione(dati, inizio);
    const CADDatoArray::CADDato* pianta = Coppia(items, 2);
    return pianta && pianta->GetTipo() == CADDatoArray::Testo ? CString(pianta->GetStringa()) : CString();
}

}  // namespace

using gyroform::Oggetti;

// Walks the block references that carry the 3D application and belong to plan pianta, skipping
// this model's own reference. For each one it records its edges' exported alignments by identity
// and then empties its block, unless that block is already this model's. The first match is
// adopted when this model has no block. Because emplace keeps the first value for a key, entries
// collected earlier by prendiModelliVivi win.
void CRotatoria3D::prendiModelloEsistente(const CString& pianta, std::map<std::wstring, CString>& esportati) {
    IEntityUtils* utils = Ombrix::GetEntityUtils();
    CADDatoArray riferimenti;
    utils->Seleziona(riferimenti, L"_X", Filtro(L"INSERT", APP_ROTATORIA_3D));
    for (int i = 0; i < riferimenti.GetCount(); ++i) {
        ZylBlockRefID riferimento(riferimenti[i].GetEntityID());
        // Object ids, not names, keep this model's own reference from being taken over or erased.
        if (riferimento.GetObjectId() == m_riferimento.GetObjectId() || !gyroform::StessoNome(PiantaDelModello(riferimento), pianta))
            continue;
        ZylBlockID blocco = riferimento.GetBlocco();
        if (!blocco.Esiste()) continue;
        // The alignments its edges were exported as, for the edges read again.
        CADDatoArray polilinee;
        utils->Seleziona(polilinee, L"X", Filtro(L"POLYLINE", APP_ROTATORIA_3D), blocco);
        for (int k = 0; k < polilinee.GetCount(); ++k) {
            CADDatoArray dati;
            if (!polilinee[k].GetEntityID().GetDatiEstesi(dati)) continue;
            int inizio = gyroform::TrovaApplicazione(dati, APP_ROTATORIA_3D);
            if (inizio < 0) continue;
            const CADDatoArray items = gyroform::ItemsApplicazione(dati, inizio);
            auto testo = [&](int chiave) {
                const CADDatoArray::CADDato* v = Coppia(items, chiave);
                return v && v->GetTipo() == CADDatoArray::Testo ? CString(v->GetStringa()) : CString();
            };
            const CADDatoArray::CADDato* direzione = Coppia(items, DATO_CIGLIO_DIREZIONE);
            const CString tracciato = testo(DATO_CIGLIO_TRACCIATO_ESPORTATO);
            // Edges with no exported alignment add nothing. A missing or non-integer direction
            // counts as 0, as in IdentitaCiglio.
            if (!tracciato.IsEmpty())
                esportati.emplace(Identita(testo(DATO_CIGLIO_CODICE), testo(DATO_CIGLIO_NOME_ASSE),
                                           direzione && direzione->GetTipo() == CADDatoArray::Intero
                                               ? direzione->GetInt()
                                               : 0),
                                  tracciato);
        }
        // Its content goes; the first block of this plan becomes this model's
        // (when it has none), the others go with their references.
        CADDatoArray entita;
        // This model's own block is not emptied here; aggiorna later deletes the polylines in it.
        if (blocco.GetObjectId() != m_blocco.GetObjectId()) {
            CADDatoArray tutte;
            tutte.Add(5020, L"*");
            utils->Seleziona(entita, L"X", tutte, blocco);
            for (int k = 0; k < entita.GetCount(); ++k) utils->Cancella(entita[k].GetEntityID());
        }
        // Once this model has a block, every later match has its reference erased, since the skip
        // at the top of the loop already ensures it differs from m_riferimento.
        if (!m_blocco.Esiste()) {
            m_blocco = blocco;
            m_riferimento = riferimento;
        } else if (blocco.GetObjectId() != m_blocco.GetObjectId() || riferimento.GetObjectId() != m_riferimento.GetObjectId()) {
            utils->Cancella(riferimento);
        }
    }
}

// Takes over other live models of the same plan that are not already superseded. Each one's
// exported alignments go into esportati. Its block is adopted if this model has none; otherwise a
// different block is emptied and its live reference erased. In every case the other model loses
// its block and reference and is flagged m_sostituito, which its aggiorna checks through
// segnalaSostituito before doing anything.
void CRotatoria3D::prendiModelliVivi(const CString& pianta, std::map<std::wstring, CString>& esportati) {
    IEntityUtils* utils = Ombrix::GetEntityUtils();
    AcDbDatabase* disegno = ZylDatabase().GetAcDbDatabase();
    for (CRotatoria3D* altro : Modelli()) {
        if (altro == this || altro->m_sostituito || !gyroform::StessoNome(altro->m_nomePianta, pianta) ||
            !altro->m_blocco.Esiste() || altro->m_blocco.GetObjectId().database() != disegno)
            continue;
        // The alignments its edges were exported as, for the edges read again.
        for (CCiglio3D* c : Oggetti<CCiglio3D>(altro->m_cigli)) {
            const CString tracciato = c->GetDato(DATO_CIGLIO_TRACCIATO_ESPORTATO).GetString();
            if (!tracciato.IsEmpty()) esportati.emplace(IdentitaCiglio(*c), tracciato);
        }
        if (!m_blocco.Esiste()) {
            m_blocco = altro->m_blocco;
            m_riferimento = altro->m_riferimento;
        } else if (altro->m_blocco.GetObjectId() != m_blocco.GetObjectId()) {
            CADDatoArray entita, tutte;
            tutte.Add(5020, L"*");
            utils->Seleziona(entita, L"X", tutte, altro->m_blocco);
            for (int k = 0; k < entita.GetCount(); ++k) utils->Cancella(entita[k].GetEntityID());
            if (altro->m_riferimento.IsVivo()) utils->Cancella(altro->m_riferimento);
        }
        // Cleared even when the block was adopted, so the block stays with this model alone.
        altro->m_blocco = ZylBlockID();
        altro->m_riferimento = ZylBlockRefID();
        altro->m_sostituito = true;
    }
}

// Gives each edge that has no exported alignment of its own the alignment recorded for the same
// code, axis and direction, then refreshes its extended data. An edge that already holds an
// alignment keeps it.
void CRotatoria3D::riprendiTracciatiEsportati(const std::map<std::wstring, CString>& esportati) {
    if (esportati.empty()) return;
    for (CCiglio3D* c : Oggetti<CCiglio3D>(m_cigli)) {
        if (!c->GetDato(DATO_CIGLIO_TRACCIATO_ESPORTATO).GetString().IsEmpty()) continue;
        auto trovato = esportati.find(IdentitaCiglio(*c));
        if (trovato == esportati.end()) continue;
        c->SetDato(CDato(DATO_CIGLIO_TRACCIATO_ESPORTATO, trovato->second.GetString()), 1);
        c->aggiornaDatiEstesi();
    }
}

// The first application name found that is either the plan's or the 3D one decides the path. Every
// failure, including an entity with neither, returns -1.
int CRotatoria3D::disegna(ZylEntityID& id) {
    CADDatoArray dati;
    if (!DatiEstesi(id, dati)) return -1;
    for (int i = 0; i < dati.GetCount(); ++i) {
        if (dati[i].GetCodice() != 1001 || dati[i].GetTipo() != CADDatoArray::Testo) continue;
        CString app(dati[i].GetStringa());
        if (app == kAppPianta) {
            const CADDatoArray::CADDato* nome = gyroform::Voce(dati, i, 1, CADDatoArray::Testo);
            if (!nome) return -1;
            // A model of this plan already in the drawing is taken over (or
            // erased, when this model has a block), never doubled.
            std::map<std::wstring, CString> esportati;
            // Reset before the take-overs so a previously superseded model acts again. Live models
            // are taken first, so their alignments and their block are preferred over those of
            // saved ones.
            m_sostituito = false;
            prendiModelliVivi(nome->GetStringa(), esportati);
            prendiModelloEsistente(nome->GetStringa(), esportati);
            // A model read before keeps its block: the reading clears it.
            if (!m_blocco.Esiste()) {
                ZylTableRecordID record;
                // A new block record is created only when neither take-over supplied one.
                if (Ombrix::GetTableUtils()->CreaRecord(ZYL_TABELLA_BLOCCHI, L"*X", CADDatoArray(), record) != 1)
                    return -1;
                m_blocco = ZylBlockID(record.GetObjectId());
            }
            m_nomePianta = nome->GetStringa();
            // Alignments are given back only after a successful read, because aggiorna rebuilds
            // the edges; a 0 from aggiorna becomes -1 for the caller.
            int esito = aggiorna();
            if (esito != 0) riprendiTracciatiEsportati(esportati);
            return esito == 0 ? -1 : esito;
        }
        if (app == APP_ROTATORIA_3D) {
            m_sostituito = false;
            // The entity is itself the saved reference, and caricaDaBlocco takes the block from
            // it.
            m_riferimento = ZylBlockRefID(id);
            // A saved model with data the model cannot hold is refused.
            if (caricaDaBlocco() < 0) return -1;
            creaLayer();
            return 1;
        }
    }
    return -1;
}

int CRotatoria3D::aggiorna() {
    // A superseded model returns 0 and changes nothing.
    if (segnalaSostituito()) return 0;
    IEntityUtils* utils = Ombrix::GetEntityUtils();
    // Every polyline in the block is deleted, whatever its application, since axes and edges are
    // written again below.
    if (m_blocco.Esiste()) {
        CADDatoArray polilinee;
        utils->Seleziona(polilinee, L"X", Filtro(L"POLYLINE", nullptr), m_blocco);
        for (int i = 0; i < polilinee.GetCount(); ++i) utils->Cancella(polilinee[i].GetEntityID());
    }
    // Each axis and edge is reset before the reading; afterwards those reporting isNonTrovato are
    // removed.
    for (CAsseRamo* a : Oggetti<CAsseRamo>(m_assi)) a->azzera();
    for (CCiglio3D* c : Oggetti<CCiglio3D>(m_cigli)) c->azzera();

    CADDatoArray cerchi;
    // Circles come first because the inner ring sets the name, centre and layers that later reads
    // use. A circle whose read fails stops the update with 0.
    utils->Seleziona(cerchi, L"_X", Filtro(L"CIRCLE", kAppPianta));
    for (int i = 0; i < cerchi.GetCount(); ++i) {
        ZylEntityID e = cerchi[i].GetEntityID();
        if (!leggiEntita(ZYL_CERCHIO, e)) return 0;
    }
    CADDatoArray polilinee;
    utils->Seleziona(polilinee, L"_X", Filtro(L"POLYLINE", kAppPianta));
    for (int i = 0; i < polilinee.GetCount(); ++i) {
        ZylEntityID e = polilinee[i].GetEntityID();
        // The result is ignored, so one unreadable polyline does not stop the others.
        leggiEntita(ZYL_POLILINEA_2D, e);
    }
    // Done before anything is translated, so the branch vertex and the rings are still in the same
    // drawing coordinates.
    allineaInizioAnelli();
    CADDatoArray cigliStrada;
    utils->Seleziona(cigliStrada, L"_X", Filtro(L"POLYLINE", kAppCigliStrada));
    for (int i = 0; i < cigliStrada.GetCount(); ++i) {
        ZylEntityID e = cigliStrada[i].GetEntityID();
        // As shown, leggiCigliTracciato always returns 1, so this break is not reached.
        if (!leggiCigliTracciato(e)) break;
    }

    Zyl_GeMatrix3d traslazione;
    // Moves the centre to the origin: with centre (100, 50, 10), a vertex at (110, 50, 10) moves
    // to (10, 0, 0).
    traslazione.setTranslation(Zyl_GeVector3d(-m_centro[0], -m_centro[1], -m_centro[2]));
    // Axes are pruned before their polylines are written, and edges before their geometry, so
    // nothing is written for entities that were not read again.
    eliminaAssiNonTrovati();
    for (CAsseRamo* a : Oggetti<CAsseRamo>(m_assi)) {
        a->traslaPolilinea(traslazione);
        a->leggiDatiProfilo();
        a->scriviPolilinea(m_blocco);
    }
    eliminaCigliNonTrovati();
    GyroformConstructor* costruttore = GyroformMain::getConstructor();
    // One scratch node serves every edge. nodoSinistro carries over from one edge to the next, so
    // the order of m_cigli matters.
    IQvObject* scratch = costruttore ? costruttore->Alloca(TIPO_PUNTONODO) : nullptr;
    auto* incontro = static_cast<CPuntoNodo*>(scratch);
    CPuntoNodo* nodoSinistro = nullptr;
    int geometria = 1;
    for (CCiglio3D* c : Oggetti<CCiglio3D>(m_cigli)) {
        c->traslaPolilinea(traslazione);
        c->creaGruppiPunti();
        geometria = c->calcolaGeometria(incontro, &nodoSinistro);
        // The first edge whose geometry fails stops the loop: later edges are not written and the
        // update returns 0. The scratch node is still freed first.
        if (!geometria) break;
        c->scriviPolilineaPiana(m_blocco);
    }
    gyroform::Libera(scratch);
    if (!geometria) return 0;
    // Checked after pruning, so a roundabout whose branches were all lost is refused with a
    // message.
    if (!m_assi || m_assi->GetMemberCount() == 0) {
        gyroform::Messaggio(gyroform::Traduci(L"La rotatoria deve avere almeno un ramo"));
        return 0;
    }
    return inizializzaCalcolo();
}

void CRotatoria3D::eliminaAssiNonTrovati() {
    if (!m_assi) return;
    // The next member is taken before RemoveMember, so removing the current member does not break
    // the walk; a removed axis first deletes its polyline.
    IQvObject_GroupMember* m = m_assi->GetFirstMember();
    while (m) {
        IQvObject_GroupMember* dopo = m->GetNext();
        auto* a = static_cast<CAsseRamo*>(m->GetObject());
        if (a->isNonTrovato()) {
            a->cancellaPolilinea();
            m_assi->RemoveMember(m);
        }
        m = dopo;
    }
}

void CRotatoria3D::eliminaCigliNonTrovati() {
    if (!m_cigli) return;
    // Before a removed edge leaves the group, scollegaCiglio clears the pointers other edges keep
    // to it.
    IQvObject_GroupMember* m = m_cigli->GetFirstMember();
    while (m) {
        IQvObject_GroupMember* dopo = m->GetNext();
        auto* c = static_cast<CCiglio3D*>(m->GetObject());
        if (c->isNonTrovato()) {
            c->cancellaEntita();
            scollegaCiglio(c);
            m_cigli->RemoveMember(m);
        }
        m = dopo;
    }
}

// Clears every reference edge set to ciglio and every node link whose linked point belongs to it.
// Section points are emptied on every edge, even where nothing pointed at the removed edge.
void CRotatoria3D::scollegaCiglio(CCiglio3D* ciglio) {
    for (CCiglio3D* c : Oggetti<CCiglio3D>(m_cigli)) {
        if (c->getCiglioRif() == ciglio) c->dimenticaCiglioRif();
        for (CPuntoNodo* n : Oggetti<CPuntoNodo>(c->getPunti(GRUPPO_NODO)))
            if (n->getCollegato() && n->getCollegato()->getProprietario() == ciglio) n->setCollegato(nullptr);
        c->svuotaPuntiSezione();
    }
}

int CRotatoria3D::leggiEntita(int tipoEntita, ZylEntityID& entita) {
    if (tipoEntita == ZYL_CERCHIO) return leggiCerchio(entita);
    if (tipoEntita == ZYL_POLILINEA_2D) return leggiPolilinea(entita);
    // Any other entity type counts as read.
    return 1;
}

// A missing or mistyped item, another plan's name or a code other than the two ring codes leaves
// the circle unread but returns 1. Only a failing creaCiglio makes aggiorna stop.
int CRotatoria3D::leggiCerchio(ZylEntityID& entita) {
    CADDatoArray dati;
    dati.AddRichiesta(10);
    dati.AddRichiesta(40);
    dati.AddRichiesta(-3);
    entita.GetDati(dati);
    if (dati[0].GetTipo() != CADDatoArray::Punto || dati[1].GetTipo() != CADDatoArray::Reale ||
        dati[2].GetTipo() != CADDatoArray::Array)
        return 1;
    const CADDatoArray& estesi = *dati[2].GetArray();
    // The last roundabout application on the circle wins.
    int inizio = -1;
    // Each search resumes after the last hit, so inizio ends on the last occurrence; with no
    // occurrence it stays -1.
    for (int i = gyroform::TrovaApplicazione(estesi, kAppPianta); i >= 0;
         i = gyroform::TrovaApplicazione(estesi, kAppPianta, i + 1))
        inizio = i;
    const CADDatoArray::CADDato* nome = gyroform::Voce(estesi, inizio, 1, CADDatoArray::Testo);
    const CADDatoArray::CADDato* codice = gyroform::Voce(estesi, inizio, 3, CADDatoArray::Testo);
    // Too few items: another roundabout's, as a different name would be.
    if (!nome || !codice || !gyroform::StessoNome(m_nomePianta, nome->GetStringa())) return 1;
    CString c(codice->GetStringa());
    double centro[3];
    dati[0].GetPunto(centro);
    // Only the inner ring supplies the roundabout name (item 2), the centre and the layers; the
    // outer ring only adds its edge.
    if (c == L"aCInt") {
        const CADDatoArray::CADDato* nomeRotatoria = gyroform::Voce(estesi, inizio, 2, CADDatoArray::Testo);
        if (!nomeRotatoria) return 1;
        impostaNomeLetto(nomeRotatoria->GetStringa());
        setCentro(centro);
        creaLayer();
    } else if (c != L"aCExt") {
        return 1;
    }
    // The circle becomes a closed polyline of two half-circle arcs, each segment having bulge 1.
    // For centre (0, 0) and r 5, the vertices are (5, 0), (-5, 0) and (5, 0) again, and the
    // closing vertex has bulge 0.
    double r = dati[1].GetDouble();
    CADDatoArray vertici, bulge;
    vertici.Add(0, centro[0] + r, centro[1], 0.0);
    vertici.Add(1, centro[0] - r, centro[1], 0.0);
    vertici.Add(2, centro[0] + r, centro[1], 0.0);
    bulge.Add(0, 1.0);
    bulge.Add(1, 1.0);
    bulge.Add(2, 0.0);
    return creaCiglio(nullptr, c, nullptr, vertici, bulge);
}

void CRotatoria3D::impostaNomeLetto(const CString& nome) {
    // TestoDatiEstesi may shorten the name; a change in length means it did, and the user is shown
    // the shortened name.
    m_nome = gyroform::TestoDatiEstesi(nome);
    if (m_nome.GetLength() != nome.GetLength())
        gyroform::Messaggio(gyroform::Traduci(L"Nome della rotatoria troppo lungo (al massimo 255 byte), ridotto a: ") +
                            m_nome);
}

// Handles each application in the polyline's extended data in turn: the plan application adds a
// branch edge to its axis, and the 3D application adds a saved edge. A foreign plan, incomplete
// items or a non-branch code return 1 at once, which skips later applications. Only a refused
// saved edge returns 0.
int CRotatoria3D::leggiPolilinea(ZylEntityID& entita) {
    CADDatoArray vertici, bulge, estesi;
    ZylPolylineID polilinea(entita);
    if (!polilinea.GetVertici(vertici, bulge) || !DatiEstesi(entita, estesi)) return 1;
    for (int i = 0; i < estesi.GetCount(); ++i) {
        if (estesi[i].GetCodice() != 1001 || estesi[i].GetTipo() != CADDatoArray::Testo) continue;
        CString app(estesi[i].GetStringa());
        if (app == kAppPianta) {
            const CADDatoArray::CADDato* direzione = gyroform::Voce(estesi, i, 6, CADDatoArray::Intero);
            CString nome = Testo(estesi, i, 1), nomeInterno = Testo(estesi, i, 2), asse = Testo(estesi, i, 3);
            CString codice = Testo(estesi, i, 4);
            // Items 1 to 3 must be text and item 6 an integer. The code at item 4 is checked only
            // through IsCodiceRamo, which an empty string fails.
            bool completo = direzione && gyroform::Voce(estesi, i, 1, CADDatoArray::Testo) &&
                            gyroform::Voce(estesi, i, 2, CADDatoArray::Testo) &&
                            gyroform::Voce(estesi, i, 3, CADDatoArray::Testo);
            if (!completo || !gyroform::StessoNome(nome, m_nomePianta) || !IsCodiceRamo(codice)) return 1;
            CAsseRamo* a = trovaOCreaAsse(asse, nomeInterno, true, direzione->GetInt() == 0, -1.0);
            creaCiglio(nullptr, codice, a, vertici, bulge);
        } else if (app == APP_ROTATORIA_3D) {
            if (!leggiCiglioSalvato(entita, gyroform::ItemsApplicazione(estesi, i), vertici, bulge)) return 0;
        }
    }
    return 1;
}

// Returns 0 to abandon the whole model, setting m_salvatoNonValido, which caricaDaBlocco turns
// into a refusal. It returns 1 both when the edge is added and when it is only skipped.
int CRotatoria3D::leggiCiglioSalvato(ZylEntityID& entita, const CADDatoArray& items, const CADDatoArray& vertici,
                                     const CADDatoArray& bulge) {
    // A value that is no value of a roundabout (not finite, or beyond any
    // size) refuses the whole model: nothing computed from it could be trusted.
    if (!gyroform::ValoriAmmessi(items) || !gyroform::ValoriAmmessi(vertici) || !gyroform::ValoriAmmessi(bulge)) {
        m_salvatoNonValido = true;
        return 0;
    }
    IQvObject* oggetto = CCiglio3D::leggiDaDatiEstesi(items);
    auto* ciglio = dynamic_cast<CCiglio3D*>(oggetto);
    // Each refusal before creaCiglio frees the rebuilt object.
    if (!ciglio || !ciglio->IsA(TIPO_CIGLIO_GENERICO)) {
        gyroform::Libera(oggetto);
        return 1;
    }
    // Every point of a group is of the group's kind: the computations take
    // a vertex group's members as vertices, and so on.
    if (!ciglio->puntiDelTipoDeiGruppi()) {
        gyroform::Libera(oggetto);
        m_salvatoNonValido = true;
        return 0;
    }
    CDato handle, nome, posizione, quota, pendenza, direzione, codice;
    ciglio->LeggiDato(1, codice);
    // Item 13 must hold a non-empty handle for the edge to have an axis. A ring must have none, a
    // branch code must have one, and the object's ring type must agree with its code.
    bool conAsse = ciglio->LeggiDato(13, handle) == 1 && !handle.GetString().IsEmpty();
    // A saved edge whose code and axis disagree cannot be rebuilt: skipped.
    bool anello = IsCodiceAnello(codice.GetString());
    if (anello == conAsse || (!anello && !IsCodiceRamo(codice.GetString())) ||
        anello != ciglio->IsA(TIPO_CIGLIOANELLO3D)) {
        gyroform::Libera(oggetto);
        return 1;
    }
    CAsseRamo* asse = nullptr;
    if (conAsse) {
        ciglio->LeggiDato(14, nome);
        ciglio->LeggiDato(15, posizione);
        ciglio->LeggiDato(19, quota);
        ciglio->LeggiDato(20, pendenza);
        ciglio->LeggiDato(21, direzione);
        asse = trovaOCreaAsse(nome.GetString(), handle.GetString(), false, direzione.GetInt() != 0,
                              posizione.GetDouble());
        if (asse) {
            // Set on each edge read for the axis, so the last edge read decides the level and the
            // slope.
            asse->setQuotaCentriRotazione(quota.GetDouble());
            asse->setPendenzaLongCentriDiRotazione(pendenza.GetDouble());
        }
    }
    IQvObject* dato = ciglio;
    // creaCiglio receives the object through dato, and the resulting edge is then tied to the
    // polyline it was read from.
    if (!creaCiglio(&dato, codice.GetString(), asse, vertici, bulge)) return 0;
    static_cast<CCiglio3D*>(dato)->setEntita(ZylPolylineID(entita));
    return 1;
}

// Reads a road-edge polyline whose item 2 is the side code and item 3 the axis name. Every axis
// with that name gets its own freshly built list of the vertices, relative to the centre and
// flattened to z 0.
int CRotatoria3D::leggiCigliTracciato(ZylEntityID& entita) {
    CADDatoArray estesi;
    if (!DatiEstesi(entita, estesi)) return 1;
    int inizio = gyroform::TrovaApplicazione(estesi, kAppCigliStrada);
    const CADDatoArray::CADDato* lato = gyroform::Voce(estesi, inizio, 2, CADDatoArray::Testo);
    const CADDatoArray::CADDato* nome = gyroform::Voce(estesi, inizio, 3, CADDatoArray::Testo);
    if (!lato || !nome || !m_assi) return 1;
    CADDatoArray vertici, bulge;
    ZylPolylineID polilinea(entita);
    if (!polilinea.GetVertici(vertici, bulge)) return 1;
    bool tridimensionale = entita.GetTipo() == ZYL_POLILINEA_3D;
    CString codice(lato->GetStringa());
    for (CAsseRamo* a : Oggetti<CAsseRamo>(m_assi)) {
        if (a->getNome() != nome->GetStringa()) continue;
        datipoli *testa = nullptr, *coda = nullptr;
        for (int i = 0; i < vertici.GetCount(); ++i) {
            double p[3];
            vertici[i].GetPunto(p);
            // With centre (100, 50), the vertex (103, 54, 7) becomes (3, 4, 0).
            ads_point q = {p[0] - m_centro[0], p[1] - m_centro[1], 0.0};
            // A 3D polyline has no arcs, and a missing bulge also counts as 0.
            double b = !tridimensionale && i < bulge.GetCount() ? bulge[i].GetDouble() : 0.0;
            AggpuntoDATIPOLI(q, b, &testa, &coda);
        }
        a->assegnaCiglioTracciato(codice, testa);
        // A side the axis does not keep leaves the list here.
        if (!IsLatoStrada(codice)) LiberaDATIPOLI(&testa);
    }
    return 1;
}

// Makes both rings start at the point nearest the first vertex of the first branch edge, so their
// progressives start where that branch does. For a ring 100 long with the projection at 30, the
// part from 30 to the end is followed by the part from 0 to 30.
int CRotatoria3D::allineaInizioAnelli() {
    std::vector<CCiglio3D*> cigli = Oggetti<CCiglio3D>(m_cigli);
    // Only an inner ring, an outer ring and a branch edge, in this order.
    if (cigli.size() < 3 || cigli[0]->getCodiceEnum() != CIGLIO_ANELLO_INTERNO ||
        cigli[1]->getCodiceEnum() != CIGLIO_ANELLO_ESTERNO || !cigli[2]->getAsseRamo())
        return 1;
    Zyl_GePoint3d primo;
    if (!cigli[2]->getPrimoVertice(primo)) return 1;
    ads_point p = {primo.x, primo.y, 0.0};
    for (CCiglio3D* anello : {cigli[0], cigli[1]}) {
        datipoli* lista = anello->getPolilinea();
        double prog = 0.0;
        if (!lista || !DistPPoly(lista, p, nullptr, nullptr, &prog, nullptr, nullptr, nullptr, 1)) continue;
        double lunghezza = anello->getLunghezza();
        // A projection within 1e-9 of either end means nothing needs to move.
        if (prog <= 1e-9 || prog >= lunghezza - 1e-9) continue;  // it starts there already
        datipoli *dopo = nullptr, *prima = nullptr;
        if (estraiCopiaDATIPOLI(lista, &prog, nullptr, &dopo) != 1 ||
            estraiCopiaDATIPOLI(lista, nullptr, &prog, &prima) != 1 || !dopo || !prima) {
            LiberaDATIPOLI(&dopo);
            LiberaDATIPOLI(&prima);
            continue;
        }
        // Joined without repeating the vertex the two parts share.
        datipoli* coda = gyroform::UltimoNodo(dopo);
        // dopo ends on the ring's closing point, which equals prima's first vertex. Linking past
        // that vertex drops the duplicate, and the bulge it carried, which belongs to prima's
        // first segment, moves onto dopo's tail.
        coda->bulge = prima->bulge;
        coda->next = prima->next;
        prima->next = nullptr;
        LiberaDATIPOLI(&prima);
        CString codice = anello->getCodice();
        anello->inizializzaCiglio(this, codice, nullptr, dopo, nullptr);
    }
    return 1;
}

// Loads a saved model. The block comes from the reference, the centre from the point it returns
// for request 10, the settings from the key/value pairs after the 3D application, and the edges
// from the tagged polylines in the block. Returns 0 with no block, -1 for an inadmissible value,
// otherwise the result of inizializzaCalcolo.
int CRotatoria3D::caricaDaBlocco() {
    ZylBlockID blocco = m_riferimento.GetBlocco();
    if (!blocco.Esiste()) return 0;
    m_blocco = blocco;
    // Cleared here so that only this load's edges can set it.
    m_salvatoNonValido = false;
    CADDatoArray dati;
    dati.AddRichiesta(10);
    dati.AddRichiesta(-3);
    m_riferimento.GetDati(dati);
    if (!gyroform::ValoriAmmessi(dati)) return rifiutaSalvato();
    if (dati[0].GetTipo() == CADDatoArray::Punto) {
        double c[3];
        dati[0].GetPunto(c);
        setCentro(c);
    }
    if (dati[1].GetTipo() == CADDatoArray::Array) {
        const CADDatoArray& estesi = *dati[1].GetArray();
        int inizio = gyroform::TrovaApplicazione(estesi, APP_ROTATORIA_3D);
        // Pairs start two items past the application and stop at the next application name, so
        // another application's data are never read as settings. With no application, inizio is -1
        // and nothing is read.
        for (int i = inizio + 2; inizio >= 0 && i + 1 < estesi.GetCount(); i += 2) {
            if (estesi[i].GetCodice() == 1001) break;
            const CADDatoArray::CADDato& valore = estesi[i + 1];
            int chiave = estesi[i].GetInt();
            bool testo = valore.GetTipo() == CADDatoArray::Testo;
            bool reale = valore.GetTipo() == CADDatoArray::Reale;
            // Unknown keys, and known keys whose value has the wrong type, are ignored.
            switch (chiave) {
                case DATO_ROTATORIA_NOME:
                case DATO_ROTATORIA_PIANTA:
                    if (testo) SetDato(CDato(chiave, valore.GetStringa()));
                    break;
                case DATO_ROTATORIA_PASSO_SEZIONI:
                case DATO_ROTATORIA_PASSO_DISCR:
                case DATO_ROTATORIA_QUOTA_RIF:
                case DATO_ROTATORIA_PEND_MIN:
                case DATO_ROTATORIA_PEND_MAX:
                    if (reale) SetDato(CDato(chiave, valore.GetDouble()));
                    break;
                case DATO_ROTATORIA_RICALCOLA_PENDENZE:
                    if (valore.GetTipo() == CADDatoArray::Intero) SetDato(CDato(chiave, valore.GetInt()));
                    break;
                default: break;
            }
        }
    }
    CADDatoArray polilinee;
    Ombrix::GetEntityUtils()->Seleziona(polilinee, L"_X", Filtro(L"POLYLINE", APP_ROTATORIA_3D), m_blocco);
    for (int i = 0; i < polilinee.GetCount(); ++i) {
        ZylEntityID e = polilinee[i].GetEntityID();
        // A refused saved edge stops the reading, and the flag it set then refuses the whole
        // model.
        if (!leggiEntita(ZYL_POLILINEA_2D, e)) break;
    }
    if (m_salvatoNonValido) return rifiutaSalvato();
    // Point groups are built for every edge before the computation starts.
    for (CCiglio3D* c : Oggetti<CCiglio3D>(m_cigli)) c->creaGruppiPunti();
    return inizializzaCalcolo();
}

int CRotatoria3D::rifiutaSalvato() {
    // Always returns -1, which disegna passes on as a refusal.
    liberaGruppi();
    // The saved block stays as it is: a later drawing must not overwrite it.
    m_riferimento = ZylBlockRefID();
    m_blocco = ZylBlockID();
    gyroform::Messaggio(gyroform::Traduci(L"Il modello salvato non è valido: non viene caricato."));
    return -1;
}

// Names each of the five layer fields as the roundabout name, a dash and a suffix. The suffix
// comes from the SUFFISSILAYERTOP section of the settings file, with the key itself as default, so
// name "R1" with no setting gives "R1-QVRO3D-PLAN". An existing layer is reused as it is. A new
// layer gets the entry's colore under 62 when it is non-zero, and ZYL_LAYER_BLOCCATO when flagged.
void CRotatoria3D::creaLayer() {
    struct Voce {
        CString CRotatoria3D::*campo;
        const wchar_t* chiave;
        int colore;
        bool bloccato;
    };
    static const Voce voci[] = {{&CRotatoria3D::m_layerSuperfici, L"QVRO3D-3DFACE", 251, false},
                                {&CRotatoria3D::m_layerPianta, L"QVRO3D-PLAN", 2, true},
                                {&CRotatoria3D::m_layerCigli3D, L"QVRO3D-CIGLI3D", 7, false},
                                {&CRotatoria3D::m_layerSezioni, L"QVRO3D-SEZ", 0, false},
                                {&CRotatoria3D::m_layerTesti, L"QVRO3D-TESTO", 0, false}};
    wchar_t file[MAX_PATH] = L"";
    if (ICQvLorvent* lorvent = getLorvent()) lorvent->GetFileImpostazioni(file, MAX_PATH);
    ITableUtils* tabelle = Ombrix::GetTableUtils();
    CString rifiutati;  // names no layer may have, from the roundabout's name or the settings
    for (const Voce& v : voci) {
        wchar_t suffisso[256] = L"";
        GetPrivateProfileStringW(L"SUFFISSILAYERTOP", v.chiave, v.chiave, suffisso, 256, file);
        CString& nome = this->*(v.campo);
        nome = m_nome + L"-" + suffisso;
        ZylTableRecordID record;
        if (tabelle->CercaRecord(ZYL_TABELLA_LAYER, nome, record)) continue;
        CADDatoArray proprieta;
        if (v.colore) proprieta.Add(62, v.colore);
        if (v.bloccato) proprieta.Add(ZYL_LAYER_BLOCCATO, 1);
        // A failed creation still leaves the field holding the name, and all refused names are
        // reported in one message.
        if (!tabelle->CreaRecord(ZYL_TABELLA_LAYER, nome, proprieta, record))
            rifiutati += (rifiutati.IsEmpty() ? L"" : L", ") + nome;
    }
    if (!rifiutati.IsEmpty())
        gyroform::Messaggio(gyroform::Traduci(L"Layer non creati, nomi non validi: ") + rifiutati);
}
