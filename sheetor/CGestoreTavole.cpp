/*
 * Runs the sheet-layout commands in the host CAD application and holds the helpers they share.
 * Each exported command runs its body through Esegui, which builds a fresh CGestoreTavole,
 * switches MFC resources to this module and calls the body only when a working database exists.
 * Avvio checks USERS1 and the qv-cpath Lisp symbol before any work is done. m_attributi is filled
 * by LeggiAttributiCartiglio and then read by AggiungiAttributiCartiglio for every sheet. The free
 * helpers parse scales and counters with fixed rules and saturating limits, and build layout and
 * block names.
 */
#include "CGestoreTavole.h"

#include <afx.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <memory>

#include "ArxAppContext.h"
#include "ArxEntry.h"
#include "ScopiSheetor.h"
#include "TranslatorBinding.h"

namespace {

// At most 255 characters are copied and the last slot is always set to zero, so a longer name is
// cut short but stays terminated.
void CopiaNome(wchar_t (&dest)[256], const wchar_t* testo) {
    std::wcsncpy(dest, testo, 255);
    dest[255] = L'\0';
}

// Runs a command body inside the module's resources when there is a
// working drawing; the body's result is not passed on.
template <typename Corpo>
void Esegui(Corpo corpo) {
    // Each command gets its own manager, and m_pDb stays null unless a working database exists.
    CGestoreTavole gestore;
    HINSTANCE precedente = AfxGetResourceHandle();
    AfxSetResourceHandle(GetModuleInstance());
    if (AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase()) {
        gestore.m_pDb = db;
        corpo(gestore);
    }
    // The previous resource handle is restored whether or not the body ran.
    AfxSetResourceHandle(precedente);
}

}  // namespace

CGestoreTavole::CGestoreTavole() {
    CopiaNome(m_szLayerNord, L"QV_LAYOUT_NORD");
    CopiaNome(m_szLayerContorno, L"QV_LAYOUT_CONTOUR");
    CopiaNome(m_szLayerScala, L"QV_LAYOUT_SCALE");
}

bool CGestoreTavole::Avvio(std::wstring* cartella) const {
    // Initialised empty: a variable that cannot be read stops at the gate.
    wchar_t users1[CArxAppContext::kVarLength] = L"";
    CArxAppContext locale;
    // When no application context exists, a locally built one is asked instead.
    CArxAppContext* contesto = GetArxAppContext();
    (contesto ? contesto : &locale)->GetVarString(L"USERS1", users1, CArxAppContext::kVarLength);
    if (!users1[0]) {
        acutPrintf(L"%ls", L"\nAttenzione: e' necessario inizializzare Vortana.");
        return false;
    }
    resbuf* valore = nullptr;
    int r = acedGetSym(L"qv-cpath", &valore);
    RisultatoLisp guardia(valore);
    // qv-cpath must be a non-null string; any other result type stops the command.
    if (r != RTNORM || !valore || valore->restype != RTSTR || !valore->resval.rstring) {
        acutPrintf(L"%ls", TranslateText(L"\nCartella di Vortana (qv-cpath) non definita."));
        return false;
    }
    // cartella is optional; the check alone can be run by passing null.
    if (cartella) *cartella = valore->resval.rstring;
    return true;
}

namespace {

// The print scale an outline's attribute holds: a number, blanks around it
// allowed, its decimals after a point or, as an Italian installation writes
// "%lf", after a comma. Any other text ("1:500", "abc") is no scale (NaN):
// read as far as it goes it would give 1 or 0 and lay the sheet out at a
// scale its outline does not name.
double ScalaDaTesto(const wchar_t* testo) {
    std::wstring t = testo ? testo : L"";
    const size_t da = t.find_first_not_of(L" \t"), a = t.find_last_not_of(L" \t");
    t = da == std::wstring::npos ? std::wstring() : t.substr(da, a - da + 1);
    // A comma becomes the decimal point only when there is no point and exactly one comma. For
    // example, " 1,5 " is trimmed to "1,5" and reads 1.5, while "1,2,3" keeps its commas and gives
    // NaN.
    if (t.find(L'.') == std::wstring::npos && std::count(t.begin(), t.end(), L',') == 1) t[t.find(L',')] = L'.';
    wchar_t* fine = nullptr;
    const double v = std::wcstod(t.c_str(), &fine);
    // Text left after the number, or an empty string, gives NaN.
    return t.empty() || *fine ? std::numeric_limits<double>::quiet_NaN() : v;
}

}  // namespace

double CGestoreTavole::LeggiScalaTavola(const AcDbBlockReference* riferimento) const {
    // Every non-erased SCALEDISTR attribute overwrites the value, so the last one wins. Text that
    // is not a number gives NaN, and no such attribute leaves -1.0.
    double scala = -1.0;
    if (!riferimento) return scala;
    std::vector<AcDbObject*> figli;
    riferimento->subObjects(figli);
    for (AcDbObject* o : figli) {
        auto* a = AcDbAttribute::cast(o);
        if (a && !a->isErased() && std::wcscmp(a->tagConst(), L"SCALEDISTR") == 0)
            scala = ScalaDaTesto(a->textStringConst());
    }
    return scala;
}

int CGestoreTavole::AggiungiAPaperSpace(AcDbEntity* entita) {
    AcDbBlockTable* tabella = nullptr;
    if (m_pDb->getBlockTable(tabella, AcDb::kForRead) != Acad::eOk) {
        acutPrintf(L"%ls", L"\nCannot get block table.");
        // On each failure the entity is deleted here and 3 is returned. The block table is closed
        // before the result of getAt is checked, so it is released on every path.
        delete entita;
        return 3;
    }
    AcDbBlockTableRecord* carta = nullptr;
    Acad::ErrorStatus es = tabella->getAt(ACDB_PAPER_SPACE, carta, AcDb::kForWrite);
    tabella->close();
    if (es != Acad::eOk) {
        acutPrintf(L"%ls", L"\nCannot access paper space.");
        delete entita;
        return 3;
    }
    es = carta->appendAcDbEntity(entita);
    carta->close();
    if (es != Acad::eOk) {
        acutPrintf(L"%ls", L"\nCannot append viewport to paper space.");
        delete entita;
        return 3;
    }
    // Only viewports are switched on, and only after they have been appended.
    if (auto* vista = AcDbViewport::cast(entita)) vista->setOn();
    return 0;
}

int CGestoreTavole::LeggiAttributiCartiglio(AcDbObjectId blocco) {
    // Entries are appended without clearing the list, so a second call repeats them. Each entry's
    // label is the definition's prompt, its value the default text, and contatore stays false.
    PerOgniEntita(blocco, [this](AcDbEntity* e) {
        auto* def = AcDbAttributeDefinition::cast(e);
        if (!def || def->isConstant()) return;
        DatiAttributo d;
        d.etichetta = def->promptConst();
        d.valore = def->textStringConst();
        m_attributi.push_back(d);
    });
    // The result is always 0, and PerOgniEntita's result is not checked.
    return 0;
}

namespace {
struct Unita {
    AcDb::UnitsValue valore;
    double millimetri;
    const wchar_t* nome;
};
// The units a title block may be drawn in; the rest are no length a sheet
// of paper is measured in.
constexpr Unita kUnita[] = {
    {AcDb::kUnitsUndefined, 1, L""},          {AcDb::kUnitsMillimeters, 1, L"millimetri"},
    {AcDb::kUnitsInches, 25.4, L"pollici"},   {AcDb::kUnitsFeet, 304.8, L"piedi"},
    {AcDb::kUnitsYards, 914.4, L"iarde"},     {AcDb::kUnitsMils, 0.0254, L"millesimi di pollice"},
    {AcDb::kUnitsMicrons, 1e-3, L"micron"},   {AcDb::kUnitsCentimeters, 10, L"centimetri"},
    {AcDb::kUnitsDecimeters, 100, L"decimetri"}, {AcDb::kUnitsMeters, 1000, L"metri"},
};
// A linear search over kUnita that returns null for units not listed.
const Unita* CercaUnita(AcDb::UnitsValue unita) {
    for (const Unita& u : kUnita)
        if (u.valore == unita) return &u;
    return nullptr;
}
}  // namespace

double MillimetriPerUnita(AcDb::UnitsValue unita) {
    const Unita* u = CercaUnita(unita);
    // An unlisted unit gives 0; kUnitsUndefined counts as one millimetre.
    return u ? u->millimetri : 0;
}

const wchar_t* NomeUnita(AcDb::UnitsValue unita) {
    const Unita* u = CercaUnita(unita);
    return u ? u->nome : L"";
}

int MisuraContorno(AcDbObjectId blocco, double& larghezza, double& altezza) {
    bool trovata = false;
    // Each 2D polyline with readable extents overwrites the size, so the last one wins. For
    // example, a rectangle from (0,0) to (420,297) gives 420 by 297.
    if (!PerOgniEntita(blocco, [&](AcDbEntity* e) {
            AcDbExtents ext;
            if (!AcDb2dPolyline::cast(e) || e->getGeomExtents(ext) != Acad::eOk) return;
            larghezza = ext.maxPoint().x - ext.minPoint().x;
            altezza = ext.maxPoint().y - ext.minPoint().y;
            trovata = true;
        }))
        return -1;
    return trovata ? 1 : 0;
}

int CGestoreTavole::AggiungiAttributiCartiglio(AcDbBlockReference* riferimento, AcDbObjectId blocco, int indice) {
    if (!riferimento) return 0;
    // Each non-constant definition yields a new attribute whose style, placement and size are
    // copied from the definition.
    PerOgniEntita(blocco, [&](AcDbEntity* e) {
        auto* def = AcDbAttributeDefinition::cast(e);
        if (!def || def->isConstant()) return;
        auto* a = new AcDbAttribute;
        a->setPropertiesFrom(def);
        a->setInvisible(def->isInvisible());
        a->setTextStyle(def->textStyle());
        a->setHorizontalMode(def->horizontalMode());
        a->setVerticalMode(def->verticalMode());
        a->setAlignmentPoint(def->alignmentPoint());
        a->setPosition(def->position());
        a->setColor(def->color());
        a->setTag(def->tagConst());
        a->setLayer(def->layerId());
        a->setVisualStyle(def->visualStyleId());
        a->setWidthFactor(def->widthFactor());
        a->setHeight(def->height());
        a->setRotation(def->rotation());
        a->setFieldLength(def->fieldLength());
        // A title block drawn in other units than the sheet's stands scaled,
        // and its fields with it.
        AcGeScale3d scala = riferimento->scaleFactors();
        if (scala.sx != 1 || scala.sy != 1 || scala.sz != 1)
            a->setAttributeFromBlock(def, riferimento->blockTransform());
        // The first field of that prompt gives the text.
        for (const DatiAttributo& campo : m_attributi) {
            // Only the first field with the same prompt is used.
            if (campo.etichetta != def->promptConst()) continue;
            if (campo.contatore) {
                CString testo;
                // The counter's text is parsed, the sheet index is added, and the result is padded
                // to at least two digits. For example, "7" with index 3 gives "10", and "1" with
                // index 0 gives "01".
                testo.Format(L"%02lld", ContatoreTavola(ValoreContatore(campo.valore), indice));
                a->setTextString(testo);
            } else {
                a->setTextString(campo.valore.c_str());
            }
            break;
        }
        // An attribute that the reference takes is closed; otherwise nobody owns it, so it is
        // deleted.
        if (riferimento->appendAttribute(a) == Acad::eOk) a->close();
        else delete a;
    });
    return 0;
}

std::wstring NomeBloccoDaFile(const std::wstring& percorso) {
    // Only backslashes split the path, and the last four characters, an extension such as ".dwg",
    // are dropped. For example, "C:\d\Cartiglio.dwg" gives "Cartiglio".
    size_t barra = percorso.find_last_of(L'\\');
    std::wstring nome = barra == std::wstring::npos ? percorso : percorso.substr(barra + 1);
    return nome.size() > 4 ? nome.substr(0, nome.size() - 4) : std::wstring();
}

// A strict ordering on chainage, used as a sort comparator.
bool ConfrontaProgressive(const DatiTavola& a, const DatiTavola& b) { return a.progressiva < b.progressiva; }

long long ValoreContatore(const std::wstring& testo) {
    size_t i = 0;
    while (i < testo.size() && std::iswspace(static_cast<wint_t>(testo[i]))) ++i;
    bool negativo = false;
    // The sign is optional and only "-" makes the value negative. Parsing stops at the first
    // non-digit, so "  -12ab" gives -12.
    if (i < testo.size() && (testo[i] == L'+' || testo[i] == L'-')) negativo = testo[i++] == L'-';
    long long v = 0;
    for (; i < testo.size() && testo[i] >= L'0' && testo[i] <= L'9'; ++i) {
        int cifra = testo[i] - L'0';
        // Beyond 64 bits the value stays at the largest one.
        if (v > (LLONG_MAX - cifra) / 10) {
            v = LLONG_MAX;
            break;
        }
        v = v * 10 + cifra;
    }
    return negativo ? -v : v;
}

long long ContatoreTavola(long long valore, int indice) {
    // At the ends of the range the count stays there.
    if (indice > 0 && valore > LLONG_MAX - indice) return LLONG_MAX;
    if (indice < 0 && valore < LLONG_MIN - indice) return LLONG_MIN;
    return valore + indice;
}

std::wstring NomeLayout(const std::wstring& prefisso, double progressiva, int k) {
    // Cut toward zero; beyond 64 bits the chainage stays at the range's end.
    long long intero = 0;
    // NaN and infinities give 0. Since 9.2e18 lies inside the 64-bit range, the cast is always
    // defined. For example, "T" with 1234.9 and k 2 gives "T1234_2", and -0.5 gives "T0".
    if (std::isfinite(progressiva))
        intero = progressiva >= 9.2e18 ? LLONG_MAX
                 : progressiva <= -9.2e18 ? LLONG_MIN
                                          : static_cast<long long>(std::trunc(progressiva));
    std::wstring nome = prefisso + std::to_wstring(intero);
    if (k > 0) nome += L"_" + std::to_wstring(k);
    return nome;
}

extern "C" void DisTr() {
    // The result of each command body is discarded by Esegui.
    Esegui([](CGestoreTavole& g) { g.DisegnaTavole(); });
}

extern "C" void BlkDisTr() {
    Esegui([](CGestoreTavole& g) { g.CreaContornoTavola(); });
}

extern "C" void BlkNord() {
    Esegui([](CGestoreTavole& g) { g.InserisciNord(); });
}
