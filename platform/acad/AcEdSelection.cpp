/*
 * Builds and serves ADS-style selection sets. Each set is a list of object ids in g_sets under a
 * number; an ads_name carries that number in its first word and kSetMark in its second, and SetOf
 * turns a name back into its list. acedSSGet fills a set from the whole drawing or from a line of
 * handles read through vplat::Script and echoed to the Transcript. Both paths test entities with
 * PassesFilter, which evaluates resbuf filters recursively in Eval. A set lives in g_sets until
 * acedSSFree erases it.
 */
#include "AcEdSelection.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <sstream>

#include "HostScript.h"
#include "HostText.h"
#include "HostTranscript.h"

namespace {

// A name whose second word is not this mark is refused by SetOf and acedSSFree.
constexpr int64_t kSetMark = 0x5353;  // second word of a selection-set name
std::map<int64_t, std::vector<AcDbObjectId>> g_sets;
// Numbers only grow from 1, so a number freed by acedSSFree is never handed out again, and a stale
// name stays unresolved instead of naming a later set.
int64_t g_nextSet = 1;
// When false, acedSSGet X and SSGetTagged walk every stub rather than asking the indexes.
// UseSelectionIndexes sets it.
bool g_indici = true;

std::wstring Upper(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return s;
}

// Tests one filter item against one entity. Codes 0 (RTDXF0 counts as 0), 8, 1001 and 62 compare
// the type name, layer, any xdata application and colour index. Texts match by wildcard, so an
// item with a null string never matches.
bool ValueMatches(const AcDbEntity* e, const resbuf* rb) {
    int code = rb->restype == RTDXF0 ? 0 : rb->restype;
    if (code == 0) return rb->resval.rstring && vplat::WildcardMatch(rb->resval.rstring, e->dxfName());
    if (code == 8) return rb->resval.rstring && vplat::WildcardMatch(rb->resval.rstring, e->layerName());
    if (code == 1001) {
        if (!rb->resval.rstring) return false;
        for (const auto& g : e->xdataGroups())
            if (vplat::WildcardMatch(rb->resval.rstring, g.app)) return true;
        return false;
    }
    if (code == 62) return e->colorIndex() == rb->resval.rint;
    // Code 2 on anything that is not a block reference falls through to the scan of the entity's
    // own groups.
    if (code == 2) {
        if (auto* ref = AcDbBlockReference::cast(e)) {
            auto* b = vplat::Peek<AcDbBlockTableRecord>(ref->blockTableRecord());
            return b && rb->resval.rstring && vplat::WildcardMatch(rb->resval.rstring, b->name());
        }
    }
    // Any other code is compared, by the kind ValueKindOf gives it, with every group of that code;
    // one match is enough. Reals and points compare exactly, and a kind not listed never matches.
    for (const vplat::DxfTag& t : e->data()) {
        if (t.code != code) continue;
        switch (vplat::ValueKindOf(code)) {
        case vplat::RbValue::String:
            if (rb->resval.rstring && vplat::WildcardMatch(rb->resval.rstring, t.s())) return true;
            break;
        case vplat::RbValue::Real:
            if (t.AsReal() == rb->resval.rreal) return true;
            break;
        case vplat::RbValue::Short:
            if (t.i() == rb->resval.rint) return true;
            break;
        case vplat::RbValue::Long:
            if (t.i() == rb->resval.rlong) return true;
            break;
        case vplat::RbValue::Point:
            if (t.v()[0] == rb->resval.rpoint[0] && t.v()[1] == rb->resval.rpoint[1] && t.v()[2] == rb->resval.rpoint[2])
                return true;
            break;
        default: break;
        }
    }
    return false;
}

// An application (1001) followed by a text (1000): the first text of that
// application's data matches.
bool FirstTextMatches(const AcDbEntity* e, const resbuf* app, const resbuf* text) {
    if (!app->resval.rstring || !text->resval.rstring) return false;
    const auto& groups = e->xdataGroups();
    // Every xdata group whose application matches is tried, so with two matching applications
    // either one's first text can match.
    for (size_t g = 0; g < groups.size(); ++g) {
        if (!vplat::WildcardMatch(app->resval.rstring, groups[g].app)) continue;
        const vplat::DxfTag* first = vplat::SelectionIndex::FirstText(groups, g);
        if (first && vplat::WildcardMatch(text->resval.rstring, first->s())) return true;
    }
    return false;
}

// Evaluates filter items from `rb` up to the closing operator `close`
// (empty for the whole list); the items of a group are combined by `op`.
bool Eval(const AcDbEntity* e, const resbuf*& rb, const std::wstring& op, const std::wstring& close, bool* bad) {
    // Holds one result per item or nested group at this level, combined by op at the end.
    std::vector<bool> results;
    while (rb) {
        // -4 items are operators. "<OR" opens a group, evaluated by a recursive call up to "OR>",
        // which leaves rb past the closer. Any other -4 text that is not this level's closer, such
        // as "AND>" inside an OR group, sets *bad.
        if (rb->restype == -4) {
            std::wstring o = Upper(rb->resval.rstring ? rb->resval.rstring : L"");
            rb = rb->rbnext;
            if (o.size() > 1 && o[0] == L'<') {
                std::wstring name = o.substr(1);
                results.push_back(Eval(e, rb, name, name + L">", bad));
                continue;
            }
            if (o == close) break;
            *bad = true;
            return false;
        }
        // -3 items are passed over and add no result.
        if (rb->restype == -3) {
            rb = rb->rbnext;
            continue;
        }
        // A 1001 directly followed by a 1000 counts as one test, and both items are consumed.
        if (rb->restype == 1001 && rb->rbnext && rb->rbnext->restype == 1000) {
            results.push_back(FirstTextMatches(e, rb, rb->rbnext));
            rb = rb->rbnext->rbnext;
            continue;
        }
        results.push_back(ValueMatches(e, rb));
        rb = rb->rbnext;
    }
    // A group that ran off the list without its closer and holds no item is bad. One with items is
    // still combined.
    if (!close.empty() && !rb && results.empty()) *bad = true;
    // OR wants any result true. XOR wants exactly two results that differ, NOT exactly one that is
    // false. AND, and any other name, want all true, so an empty group is true.
    if (op == L"OR") {
        for (bool r : results)
            if (r) return true;
        return false;
    }
    if (op == L"XOR") return results.size() == 2 && results[0] != results[1];
    if (op == L"NOT") return results.size() == 1 && !results[0];
    for (bool r : results)
        if (!r) return false;
    return true;
}

// Writes the new set's name into ss and returns RTNORM, even for an empty list.
int NewSet(std::vector<AcDbObjectId> ids, ads_name ss) {
    int64_t n = g_nextSet++;
    g_sets[n] = std::move(ids);
    ss[0] = n;
    ss[1] = kSetMark;
    return RTNORM;
}

std::vector<AcDbObjectId>* SetOf(const ads_name ss) {
    if (ss[1] != kSetMark) return nullptr;
    auto it = g_sets.find(ss[0]);
    return it == g_sets.end() ? nullptr : &it->second;
}

// Entities a person can select: those of model space and of the layouts.
bool Selectable(const AcDbEntity* e) {
    // Erased entities, and entities inside blocks that are not layout blocks, cannot be selected.
    if (!e || e->isErased()) return false;
    auto* b = vplat::Peek<AcDbBlockTableRecord>(e->ownerId());
    return b && b->isLayout();
}

// Text that parses to a null handle, a handle with no object, an object that is not an entity, or
// an entity that is not selectable all give null.
AcDbEntity* ByHandleText(AcDbDatabase* db, const std::wstring& text) {
    AcDbHandle h(text.c_str());
    vplat::DbStub* s = h.isNull() ? nullptr : db->store().ByHandle(h.value());
    auto* e = s ? AcDbEntity::cast(s->object) : nullptr;
    return Selectable(e) ? e : nullptr;
}

}  // namespace

namespace vplat {

bool PassesFilter(const AcDbEntity* e, const resbuf* filter) {
    bool bad = false;
    const resbuf* rb = filter;
    // The whole filter is evaluated as an AND group with no closer. A null filter therefore passes
    // every entity, and a malformed filter rejects every entity.
    bool ok = Eval(e, rb, L"AND", L"", &bad);
    return ok && !bad;
}

int OpenSelectionSets() { return static_cast<int>(g_sets.size()); }

void UseSelectionIndexes(bool use) { g_indici = use; }

}  // namespace vplat

int acedSSGet(const ACHAR* mode, const void*, const void*, const resbuf* filter, ads_name ss) {
    // ss is cleared first, so any failure leaves a name SetOf refuses. The two point arguments are
    // unused.
    ss[0] = ss[1] = 0;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!db) return RTERROR;
    std::wstring m = mode ? Upper(mode) : L"";
    // A leading underscore is dropped, so "_X" works as "X".
    if (!m.empty() && m[0] == L'_') m.erase(0, 1);
    std::vector<AcDbObjectId> ids;
    if (m == L"X") {
        // A filter that names a type or an application walks only the
        // smallest index that holds every entity it can pass.
        if (const std::vector<vplat::DbStub*>* candidati =
                g_indici ? db->store().selection.Candidates(db->store(), filter) : nullptr) {
            for (vplat::DbStub* s : *candidati) {
                auto* e = AcDbEntity::cast(s->object);
                if (Selectable(e) && vplat::PassesFilter(e, filter)) ids.push_back(AcDbObjectId(s));
            }
        } else {
            // This walk runs when g_indici is off or Candidates gives no list for this filter.
            for (const auto& s : db->store().Stubs()) {
                auto* e = AcDbEntity::cast(s->object);
                if (Selectable(e) && vplat::PassesFilter(e, filter)) ids.push_back(AcDbObjectId(s));
            }
        }
        // Creation order is the order of the handles, also in a drawing read from a file.
        std::sort(ids.begin(), ids.end(),
                  [](AcDbObjectId a, AcDbObjectId b) { return a.stub()->handle < b.stub()->handle; });
        // An index may list an entity twice.
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    } else if (m.empty() || m == L":S") {
        // An empty mode and ":S" both read one answer from the script under the "select" key. No
        // answer, or "<cancel>", ends with RTCAN and no set.
        vplat::Transcript& tr = vplat::Transcript::Get();
        tr.CommandLine(L"Select objects: ");
        std::optional<std::wstring> line = vplat::Script::Get().Take(L"select", L"Select objects: ");
        if (!line || *line == L"<cancel>") {
            tr.Answer(L"*Cancel*");
            return RTCAN;
        }
        // "<enter>" stands for an empty answer, which picks nothing and so ends with RTERROR.
        std::wstring text = *line == L"<enter>" ? L"" : *line;
        tr.Answer(text);
        // Commas become spaces, so "A,B" and "A B" read alike.
        for (wchar_t& c : text)
            if (c == L',') c = L' ';
        std::wistringstream in(text);
        std::wstring h;
        // An entity picked twice is found once, and the line says so.
        std::vector<AcDbEntity*> picked;
        int duplicates = 0;
        // Handles giving no selectable entity are skipped and not counted. A picked entity counts
        // as found even if the filter then drops it: "A A B" with both valid prints "2 found, 1
        // duplicate".
        while (in >> h) {
            AcDbEntity* e = ByHandleText(db, h);
            if (!e) continue;
            if (std::find(picked.begin(), picked.end(), e) != picked.end()) {
                ++duplicates;
                continue;
            }
            picked.push_back(e);
            if (vplat::PassesFilter(e, filter)) ids.push_back(e->objectId());
        }
        tr.CommandLine(std::to_wstring(picked.size()) + L" found" +
                       (duplicates ? L", " + std::to_wstring(duplicates) + L" duplicate" : L"") + L"\n");
    } else {
        // Any other mode is refused.
        return RTERROR;
    }
    // When nothing was found or passed, no set is made.
    if (ids.empty()) return RTERROR;
    return NewSet(std::move(ids), ss);
}

namespace vplat {

int SSGetTagged(const wchar_t* type, const wchar_t* app, const std::vector<std::vector<std::wstring>>& roads,
                bool lacking, ads_name ss) {
    ss[0] = ss[1] = 0;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    // A null app, or one for which RegolaDi gives a negative value, ends the call before any walk.
    const int regola = app ? TaggedIndex::RegolaDi(app) : -1;
    if (!db || !type || regola < 0) return RTERROR;
    // Keeps selectable entities whose type name matches the wildcard `type` and that carry xdata
    // of `app`, compared without regard to case.
    auto passes = [&](const AcDbEntity* e) {
        if (!Selectable(e) || !vplat::WildcardMatch(type, e->dxfName())) return false;
        for (const auto& g : e->xdataGroups())
            if (vplat::EqualNoCase(g.app, app)) return true;
        return false;
    };
    std::vector<AcDbObjectId> ids;
    if (g_indici) {
        std::vector<std::wstring> keys;
        // One key per list of names in roads, made by TaggedIndex::Chiave. lacking goes to the
        // index as given.
        for (const auto& names : roads) keys.push_back(TaggedIndex::Chiave(names));
        for (DbStub* s : db->store().tagged.Candidates(regola, keys, lacking))
            if (passes(AcDbEntity::cast(s->object))) ids.push_back(AcDbObjectId(s));
    } else {
        // The walk: every entity of that type and application, as the
        // whole-drawing selection gives them.
        for (DbStub* s : db->store().Stubs())
            if (passes(AcDbEntity::cast(s->object))) ids.push_back(AcDbObjectId(s));
        // Only the walk is sorted by handle; the indexed path keeps the order Candidates returns.
        std::sort(ids.begin(), ids.end(),
                  [](AcDbObjectId a, AcDbObjectId b) { return a.stub()->handle < b.stub()->handle; });
    }
    if (ids.empty()) return RTERROR;
    return NewSet(std::move(ids), ss);
}

}  // namespace vplat

int acedSSLength(const ads_name ss, Adesk::Int32* len) {
    auto* set = SetOf(ss);
    // A null len or an unknown or freed set gives RTERROR.
    if (!set || !len) return RTERROR;
    *len = static_cast<Adesk::Int32>(set->size());
    return RTNORM;
}

int acedSSName(const ads_name ss, Adesk::Int32 i, ads_name entres) {
    auto* set = SetOf(ss);
    // i counts from 0. An index outside 0..size-1, or an id acdbGetAdsName cannot name, gives
    // RTERROR.
    if (!set || i < 0 || static_cast<size_t>(i) >= set->size()) return RTERROR;
    return acdbGetAdsName(entres, (*set)[static_cast<size_t>(i)]) == Acad::eOk ? RTNORM : RTERROR;
}

int acedSSFree(const ads_name ss) {
    if (ss[1] != kSetMark) return RTERROR;
    // Freeing erases the list. Freeing the same name again, or a name without kSetMark, gives
    // RTERROR.
    return g_sets.erase(ss[0]) ? RTNORM : RTERROR;
}

int acedSSAdd(const ads_name ename, const ads_name ss, ads_name result) {
    // With both a set and an entity, the entity joins that set in place, once only, and result
    // names the same set. A set alone is copied into a new set, an entity alone makes a new
    // one-entity set, and neither makes a new empty set.
    std::vector<AcDbObjectId> ids;
    if (ss) {
        auto* set = SetOf(ss);
        if (!set) return RTERROR;
        ids = *set;
    }
    if (ename) {
        AcDbObjectId id;
        // An ename that gives no id fails before any set changes.
        if (acdbGetObjectId(id, ename) != Acad::eOk) return RTERROR;
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    if (ss && ename) {
        *SetOf(ss) = ids;
        result[0] = ss[0], result[1] = ss[1];
        return RTNORM;
    }
    return NewSet(std::move(ids), result);
}

int acedEntSel(const ACHAR* prompt, ads_name entres, ads_point ptres) {
    vplat::Transcript& tr = vplat::Transcript::Get();
    std::wstring p = prompt ? prompt : L"\nSelect object: ";
    tr.CommandLine(p);
    std::optional<std::wstring> line = vplat::Script::Get().Take(L"entsel", p);
    if (!line || *line == L"<cancel>") {
        tr.Answer(L"*Cancel*");
        return RTCAN;
    }
    // "<enter>" or an empty line ends with RTERROR and no pick.
    if (*line == L"<enter>" || line->empty()) {
        tr.Answer(L"");
        return RTERROR;
    }
    tr.Answer(*line);
    // The answer is a handle, then optionally a point as comma-separated numbers: "<handle> 1,2"
    // picks at (1, 2, 0).
    std::wistringstream in(*line);
    std::wstring handle, point;
    in >> handle >> point;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbEntity* e = db ? ByHandleText(db, handle) : nullptr;
    if (!e) {
        tr.CommandLine(L"*Invalid selection*\n");
        return RTERROR;
    }
    double pt[3] = {0, 0, 0};
    bool given = false;
    if (!point.empty()) {
        std::wstringstream ps(point);
        std::wstring part;
        int n = 0;
        while (std::getline(ps, part, L',') && n < 3) pt[n++] = std::wcstod(part.c_str(), nullptr);
        given = n >= 2;
    }
    if (!given) {
        // Without a point the pick lands on the entity's first point.
        std::vector<vplat::PolyVertex> vs;
        // Without a point, the pick falls on the first vertex of a polyline, else on group 10,
        // else on the origin.
        if (vplat::PolylineVertices(e, vs) && !vs.empty()) {
            pt[0] = vs[0].point.x, pt[1] = vs[0].point.y, pt[2] = vs[0].point.z;
        } else if (const vplat::DxfTag* t = vplat::FindTag(e->data(), 10)) {
            pt[0] = t->v()[0], pt[1] = t->v()[1], pt[2] = t->v()[2];
        }
    }
    // ptres may be null, and entres is filled either way.
    if (ptres) ptres[0] = pt[0], ptres[1] = pt[1], ptres[2] = pt[2];
    acdbGetAdsName(entres, e->objectId());
    return RTNORM;
}
