// Writing what a drawing carries through unmodelled (CarriedObjects.h): its
// groups as they came, with the drawing's handles where the file's stood.
// `W` is the writer's tag writer (Str, Int, Real, Handle, Tag).
#pragma once

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>
#include <vector>

#include "AcDbDatabase.h"
#include "CarriedObjects.h"

namespace vplat {

// The hexadecimal handle a carried group holds (0 for anything else).
inline uint64_t CarriedHandle(const DxfTag& t) {
    std::wstring_view s = t.s();
    uint64_t v = 0;
    for (wchar_t c : s) {
        int d = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'a' && c <= L'f' ? c - L'a' + 10 : c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
        if (d < 0 || (v >> 60)) return 0;
        v = v * 16 + static_cast<uint64_t>(d);
    }
    return v;
}

// The subclass markers a record or entity of an older file lacks, by kind
// (a dimension's by its type too): each marker goes before the first group
// of its code (0: the first group after the common ones; kAfterAllGroups:
// after the last one).
constexpr int kAfterAllGroups = -1;

// The owner of an object its file gave none before its first subclass (its
// only 330 stands in its body, as some writers put a reactor's): none is
// written, as none came.
constexpr uint64_t kNoOwner = ~uint64_t(0);
struct OldMarkers {
    const wchar_t* kind;
    std::vector<std::pair<const char*, int>> markers;
};
const std::vector<std::pair<const char*, int>>* MarkersOfOldKind(std::wstring_view kind, bool entity,
                                                                 const DxfTags& groups);

template <typename W>
class CarriedWriter {
public:
    CarriedWriter(const AcDbDatabase* db, W& w) : m_db(db), w(w) {}

    // Objects of the drawing that the file will not hold (what goes with a
    // block nothing uses, what such an object owned): pointers to them are
    // written as pointers to nothing.
    void LeaveOut(std::function<bool(const DbStub*)> leftOut) { m_leftOut = std::move(leftOut); }
    DbStub* Resolve(const DxfTag& t) const {
        DbStub* s = ResolveFileHandle(m_db, CarriedHandle(t));
        return s && m_leftOut && m_leftOut(s) ? nullptr : s;
    }

    // A group carried: a handle it points at becomes the handle of that
    // object now; one pointing at nothing any more is 0, or dropped where
    // `dropDangling` (inside application groups of reactors and owners).
    void Tag(const DxfTag& t, bool dropDangling = false) {
        if (IsPointerCode(t.code) && t.kind == DxfTag::Kind::Text) {
            DbStub* s = Resolve(t);
            if (s) w.Handle(t.code, s->handle);
            else if (!dropDangling) w.Str(t.code, "0");
            return;
        }
        w.Tag(t);
    }

    // Application groups "{NAME ... }": true when the group is one of
    // theirs, written. One left open is closed before the next group that
    // cannot stand in it (a marker, another one) or at the end; a closing
    // one without its opening is left out.
    // A group left with nothing in it (all it pointed at gone) is left out.
    bool App(const DxfTag& t, bool& in102) {
        if (t.code == 102) {
            const bool open = t.s().substr(0, 1) == L"{";
            if (in102) CloseApp();
            if (open) m_appName = t.s(), m_appOpen = false;
            in102 = open;
            return true;
        }
        if (in102 && t.code == 100) {
            CloseApp();
            in102 = false;
            return false;
        }
        if (!in102) return false;
        if (IsPointerCode(t.code) && t.kind == DxfTag::Kind::Text && !Resolve(t)) return true;
        if (!m_appOpen) w.Str(102, m_appName), m_appOpen = true;
        Tag(t, true);
        return true;
    }
    void CloseApp() {
        if (m_appOpen) w.Str(102, "}");
        m_appOpen = false;
    }

    // A record or entity carried whole: 0 KIND, its handle, its groups with
    // `owner` in the file's owner's place and the markers an older file
    // left out.
    void Record(std::wstring_view kind, const DxfTags& raw, uint64_t handle, uint64_t owner, bool entity,
                const DxfTags* after = nullptr) {
        w.Str(0, kind);
        w.Handle(kind == L"DIMSTYLE" ? 105 : 5, handle);
        const bool marked = std::any_of(raw.begin(), raw.end(), [](const DxfTag& t) { return t.code == 100; });
        const auto* old = marked ? nullptr : MarkersOfOldKind(kind, entity, raw);
        size_t nextMarker = 0;
        bool ownerDone = false, seenMarker = false, in102 = false;
        auto startBody = [&] {
            if (ownerDone) return;
            ownerDone = true;
            if (owner != kNoOwner) w.Handle(330, owner);
            if (!marked && entity) w.Str(100, "AcDbEntity");
            if (!marked && !entity && kind == L"TABLE") w.Str(100, "AcDbSymbolTable");
            if (!marked && !entity && kind != L"TABLE" && old) {
                w.Str(100, "AcDbSymbolTableRecord");
                w.Str(100, old->front().first);
                nextMarker = old->size();
            }
        };
        bool ownHandle = false;
        for (const DxfTag& t : raw) {
            // The first handle is the object's own; later groups 5 are data (sort handles).
            if ((t.code == 5 || t.code == 105) && !ownHandle) {
                ownHandle = true;
                continue;
            }
            if (App(t, in102)) continue;
            if (t.code == 330 && !ownerDone && !seenMarker) {
                startBody();
                continue;
            }
            startBody();
            if (t.code == 100) seenMarker = true;
            if (old && nextMarker < old->size()) {
                const auto& [marker, code] = (*old)[nextMarker];
                if ((code == 0 && !IsCommon(t.code, entity)) || (code != 0 && t.code == code)) {
                    w.Str(100, marker);
                    // Markers of the next subclasses may stand before the same group.
                    while (++nextMarker < old->size() && (*old)[nextMarker].second == code) w.Str(100, (*old)[nextMarker].first);
                }
            }
            Tag(t);
        }
        App(DxfTag::Text(100, L""), in102);
        startBody();
        for (; old && nextMarker < old->size(); ++nextMarker)
            if ((*old)[nextMarker].second == kAfterAllGroups) w.Str(100, (*old)[nextMarker].first);
        if (after)
            for (const DxfTag& t : *after) Tag(t);
    }

    // The groups a modelled object carries beside its model, by subclass:
    // `Bucket(marker)` writes the next ones of that marker, `Rest()` those
    // no marker written took, each after its own.
    class Extras {
    public:
        Extras(CarriedWriter& cw, const DxfTags* extra) : m_cw(cw), m_extra(extra) {
            if (!extra) return;
            size_t begin = 0;
            std::wstring_view marker;
            for (size_t i = 0; i <= extra->size(); ++i)
                if (i == extra->size() || (*extra)[i].code == 100) {
                    if (i > begin) m_buckets.push_back({marker, begin, i, false});
                    if (i < extra->size()) marker = (*extra)[i].s(), begin = i + 1;
                }
        }
        bool Any() const { return !m_buckets.empty(); }
        bool Has(int code) const {
            if (m_extra)
                for (const DxfTag& t : *m_extra)
                    if (t.code == code) return true;
            return false;
        }
        void Bucket(std::wstring_view marker) {
            for (auto& b : m_buckets)
                if (!b.done && b.marker == marker) {
                    Write(b);
                    return;
                }
        }
        void Rest() {
            for (auto& b : m_buckets)
                if (!b.done) {
                    if (!b.marker.empty()) m_cw.w.Str(100, b.marker);
                    Write(b);
                }
        }

    private:
        struct Range {
            std::wstring_view marker;
            size_t begin, end;
            bool done;
        };
        void Write(Range& b) {
            b.done = true;
            bool in102 = false;
            for (size_t i = b.begin; i < b.end; ++i)
                if (!m_cw.App((*m_extra)[i], in102)) m_cw.Tag((*m_extra)[i]);
            m_cw.App(DxfTag::Text(100, L""), in102);
        }
        CarriedWriter& m_cw;
        const DxfTags* m_extra;
        std::vector<Range> m_buckets;
    };

private:
    static bool IsCommon(int code, bool entity) {
        if (!entity) return code == 2 || code == 70;
        static const int kEntity[] = {6, 8, 48, 60, 62, 67, 92, 160, 284, 310, 347, 348, 370, 380, 390, 420, 430, 440};
        return std::find(std::begin(kEntity), std::end(kEntity), code) != std::end(kEntity);
    }

    const AcDbDatabase* m_db;
    std::function<bool(const DbStub*)> m_leftOut;
    std::wstring m_appName;  // the application group being written, and whether its name is
    bool m_appOpen = false;

public:
    W& w;
};

}  // namespace vplat
