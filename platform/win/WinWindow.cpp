// Window classes, the window tree (creation, destruction, parents, owners
// and z-order) and what a window holds: its styles and words, id, text and
// properties. Where windows stand and how they are shown is in
// WinWindowPlacement.cpp, their painting in WinWindowPaint.cpp.
#include <algorithm>
#include <cwctype>
#include <unordered_map>

#include "HostText.h"
#include "WinMenu.h"
#include "WinMessageLog.h"
#include "WinWindowImpl.h"

namespace vplat::win {

namespace {

struct Manager {
    std::vector<std::unique_ptr<WindowClass>> classes;
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> topLevels;  // top of the z-order first
    uintptr_t nextHandle = 0x10000;
    CreateHook createHook;
    std::vector<DestroyHook> destroyHooks;
    Window desktop;
    bool ready = false;
};

// Builds the manager on first use: the desktop record takes the first handle, 0x10000, so the
// first created window gets 0x10004. Setting ready before RegisterSystemClasses stops the M()
// calls made during that registration from starting the set-up again.
Manager& M() {
    static Manager m;
    if (!m.ready) {
        m.ready = true;
        m.desktop.handle = reinterpret_cast<HWND>(m.nextHandle);
        m.nextHandle += 4;
        m.desktop.style = WS_VISIBLE;
        m.desktop.rect = RECT{0, 0, 1920, 1080};
        m.desktop.text = L"";
        RegisterSystemClasses();
    }
    return m;
}

std::wstring Lower(const std::wstring& s) {
    std::wstring out = s;
    for (auto& c : out) c = static_cast<wchar_t>(std::towlower(c));
    return out;
}

// Gives the key that class lookups compare. An integer name becomes "#" plus its number, so
// MAKEINTRESOURCE(5) gives "#5". Text names are lower-cased, so lookups ignore case. A null name
// gives an empty key.
std::wstring ClassKey(LPCWSTR name) {
    if (!name) return L"";
    if (IS_INTRESOURCE(name)) return L"#" + std::to_wstring(reinterpret_cast<uintptr_t>(name));
    return Lower(name);
}

// A class registered by this same instance (and not a system class) wins at once. Otherwise the
// last system or CS_GLOBALCLASS class with that name is returned, or null when there is none.
WindowClass* FindClass(HINSTANCE instance, LPCWSTR name) {
    std::wstring key = ClassKey(name);
    WindowClass* global = nullptr;
    for (auto& c : M().classes) {
        if (Lower(c->name) != key) continue;
        if (c->instance == instance && !c->system) return c.get();
        if (c->system || (c->wc.style & CS_GLOBALCLASS)) global = c.get();
    }
    return global;
}

}  // namespace

namespace {

// Picks the list by w->parent, so it must run while parent still names the list that holds the
// window.
void Unlink(Window* w) {
    auto& list = w->parent ? Find(w->parent)->children : M().topLevels;
    list.erase(std::remove(list.begin(), list.end(), w->handle), list.end());
}

}  // namespace

// Removes the window before inserting it, so it never appears twice. HWND_TOPMOST, HWND_NOTOPMOST
// and null all count as the top. An `after` that is not in the list puts the window at the bottom.
void Link(Window* w, HWND after) {
    auto& list = w->parent ? Find(w->parent)->children : M().topLevels;
    list.erase(std::remove(list.begin(), list.end(), w->handle), list.end());
    if (after == HWND_BOTTOM) {
        list.push_back(w->handle);
    } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST || !after) {
        list.insert(list.begin(), w->handle);
    } else {
        auto it = std::find(list.begin(), list.end(), after);
        list.insert(it == list.end() ? list.end() : it + 1, w->handle);
    }
}

Window* Find(HWND hwnd) {
    if (!hwnd) return nullptr;
    Manager& m = M();
    if (hwnd == m.desktop.handle) return &m.desktop;
    auto it = m.windows.find(hwnd);
    return it == m.windows.end() ? nullptr : it->second.get();
}

Window& Desktop() { return M().desktop; }

bool IsTopLevel(const Window* w) { return w && !w->parent; }

// Follows parents only, never owners. A top-level window gives itself, and an unknown handle gives
// null.
HWND TopLevelOf(HWND hwnd) {
    Window* w = Find(hwnd);
    while (w && w->parent) w = Find(w->parent);
    return w ? w->handle : nullptr;
}

void SetCreateHook(CreateHook hook) { M().createHook = std::move(hook); }
void AddDestroyHook(DestroyHook hook) { M().destroyHooks.push_back(std::move(hook)); }

// Drops each single '&' and turns "&&" into one '&'. For example, "Save &As && Close" becomes
// "Save As & Close", and a trailing '&' vanishes.
std::wstring StripPrefix(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&') {
            if (i + 1 < text.size() && text[i + 1] == L'&') {
                out.push_back(L'&');
                ++i;
            }
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// Returns a copy, so callers may create or destroy windows while walking it.
std::vector<HWND> TopLevelWindows() { return M().topLevels; }

}  // namespace vplat::win

using namespace vplat::win;

extern "C" {

// Duplicates are refused only among non-system classes of the same instance. The atom is 0xC000
// plus the number of classes, so the third class gets 0xC003.
ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    Manager& m = M();
    std::wstring key = ClassKey(wc->lpszClassName);
    for (auto& c : m.classes)
        if (!c->system && c->instance == wc->hInstance && Lower(c->name) == key) {
            SetLastError(1410);  // the class already exists
            return 0;
        }
    auto c = std::make_unique<WindowClass>();
    // Keeps the name as given, with its case. Integer names are stored in their "#n" form.
    c->name = IS_INTRESOURCE(wc->lpszClassName) ? key : std::wstring(wc->lpszClassName);
    c->instance = wc->hInstance;
    c->wc = *wc;
    // The name lives in c->name. GetClassInfoW puts the caller's pointer back into the copy it
    // hands out.
    c->wc.lpszClassName = nullptr;
    // A class registered by the window system itself serves every instance.
    c->system = !m.ready || wc->hInstance == nullptr;
    m.classes.push_back(std::move(c));
    return static_cast<ATOM>(0xC000 + m.classes.size());
}

// System classes are never removed. A class is kept, with FALSE returned, while any window still
// uses it.
BOOL UnregisterClassW(LPCWSTR name, HINSTANCE instance) {
    Manager& m = M();
    std::wstring key = ClassKey(name);
    for (auto it = m.classes.begin(); it != m.classes.end(); ++it) {
        if (!(*it)->system && (*it)->instance == instance && Lower((*it)->name) == key) {
            for (auto& w : m.windows)
                if (w.second->cls == it->get()) return FALSE;  // still in use
            m.classes.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR name, WNDCLASSW* wc) {
    WindowClass* c = FindClass(instance, name);
    if (!c) return FALSE;
    if (wc) {
        *wc = c->wc;
        wc->lpszClassName = name;
    }
    return TRUE;
}

// The desktop record has no class, so it reports a fixed name. The name is cut to size - 1
// characters: "Button" with size 4 gives "But" and returns 3.
int GetClassNameW(HWND hwnd, LPWSTR name, int size) {
    Window* w = Find(hwnd);
    if (!w || !name || size <= 0) return 0;
    std::wstring n = w->cls ? w->cls->name : L"#32769";
    int k = std::min<int>(static_cast<int>(n.size()), size - 1);
    std::wmemcpy(name, n.c_str(), static_cast<size_t>(k));
    name[k] = 0;
    return k;
}

HWND GetDesktopWindow() { return M().desktop.handle; }

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    Manager& m = M();
    WindowClass* cls = FindClass(instance, className);
    if (!cls) {
        SetLastError(1407);  // the class does not exist
        return nullptr;
    }
    // Passing the desktop as parent is the same as passing none. A WS_CHILD window then fails for
    // lack of a parent.
    if (parent == m.desktop.handle) parent = nullptr;
    if ((style & WS_CHILD) && !Find(parent)) {
        SetLastError(1406);  // a child window needs a parent
        return nullptr;
    }
    auto rec = std::make_unique<Window>();
    Window* w = rec.get();
    w->handle = reinterpret_cast<HWND>(m.nextHandle);
    m.nextHandle += 4;
    w->cls = cls;
    w->proc = cls->wc.lpfnWndProc;
    w->style = style;
    w->exStyle = exStyle;
    // For a child, the menu argument carries its id. For a popup, the given window is only an
    // owner, raised to that window's top-level root.
    if (style & WS_CHILD) {
        w->parent = parent;
        w->id = reinterpret_cast<LONG_PTR>(menu);
    } else {
        w->owner = parent ? TopLevelOf(parent) : nullptr;
    }
    // CW_USEDEFAULT in x sets both x and y to 0. In width, it sets the size to 640 by 480 whatever
    // height says.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) {
        width = 640;
        height = 480;
    }
    w->rect = RECT{x, y, x + width, y + height};
    w->text = windowName && !IS_INTRESOURCE(windowName) ? windowName : L"";
    w->instance = instance;
    // Extra bytes are kept in 8-byte slots, plus four spare. For example, cbWndExtra 12 gives (12
    // + 7) / 8 + 4 = 6 slots, and a negative count gives 4.
    w->extra.assign(static_cast<size_t>(std::max(cls->wc.cbWndExtra, 0) + 7) / 8 + 4, 0);
    HWND hwnd = w->handle;
    // The record is stored and linked before any message is sent, so Find works inside the window
    // procedure. Children go to the bottom of their siblings and top-level windows to the top.
    m.windows[hwnd] = std::move(rec);
    Link(w, (style & WS_CHILD) ? HWND_BOTTOM : HWND_TOP);

    CREATESTRUCTW cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                     className, exStyle};
    // The create hook runs before WM_NCCREATE, so framework objects exist before the procedure
    // sees any message.
    if (m.createHook) m.createHook(hwnd, &cs);
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    SendMessageW(hwnd, WM_NCCALCSIZE, 0, 0);
    if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The procedure may have destroyed the window during WM_CREATE, so the window is looked up
    // again after each message.
    if (!Find(hwnd)) return nullptr;
    SendSizeMessages(hwnd);
    SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
    if (Window* again = Find(hwnd)) {
        // WS_VISIBLE is cleared first so that ShowWindow performs a real show rather than seeing
        // the window as shown already.
        if (again->style & WS_VISIBLE) {
            again->style &= ~WS_VISIBLE;
            ShowWindow(hwnd, SW_SHOW);
        }
    }
    return Find(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    Manager& m = M();
    Window* w = Find(hwnd);
    // The desktop cannot be destroyed. A second call on a window already being destroyed returns
    // TRUE without doing anything.
    if (!w || w == &m.desktop) return FALSE;
    if (w->destroying) return TRUE;
    w->destroying = true;
    // Owned popups go first.
    for (HWND t : std::vector<HWND>(m.topLevels)) {
        Window* o = Find(t);
        if (o && o->owner == hwnd) DestroyWindow(t);
    }
    if (!(w = Find(hwnd))) return TRUE;
    HWND focus = GetFocus();
    // Focus moves to the parent, or for a popup to its owner, before the window goes away.
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(w->parent ? w->parent : w->owner);
    HWND capture = GetCapture();
    if (capture && (capture == hwnd || IsChild(hwnd, capture))) ReleaseCapture();
    if (w->style & WS_VISIBLE) {
        w->style &= ~WS_VISIBLE;
        // Hiding the window invalidates its rectangle in the parent, so the parent repaints what
        // it covered.
        if (w->parent) InvalidateRect(w->parent, &w->rect, TRUE);
    }
    // Order: the window gets WM_DESTROY before its children are destroyed, and WM_NCDESTROY comes
    // after them. Each step checks that the window still exists.
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    if ((w = Find(hwnd)))
        for (HWND ch : std::vector<HWND>(w->children)) DestroyWindow(ch);
    if (!Find(hwnd)) return TRUE;
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    vplat::DropWindowFromQueues(hwnd);
    for (auto& hook : m.destroyHooks) hook(hwnd);
    ForgetWindowSurface(hwnd);
    // Erasing the map entry frees the Window record together with its control and dialog state.
    // That is why this comes last, after every hook has seen the handle.
    if ((w = Find(hwnd))) {
        // The window's menu bar goes with it.
        if (w->menu) DestroyMenu(w->menu);
        Unlink(w);
        m.windows.erase(hwnd);
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

// Walks the parent chain only: owned popups are not children, and a window is not its own child.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = Find(hwnd);
    while (w && w->parent) {
        if (w->parent == parent) return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    return w->parent ? w->parent : w->owner;
}

// Only WS_CHILD windows can be re-parented. The old list is left while w->parent still names the
// old parent, then the window goes to the top of the new parent's children.
HWND SetParent(HWND hwnd, HWND parent) {
    Window* w = Find(hwnd);
    if (!w || !(w->style & WS_CHILD) || !Find(parent)) return nullptr;
    HWND old = w->parent;
    Unlink(w);
    w->parent = parent;
    Link(w, HWND_TOP);
    return old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    // GA_PARENT gives the desktop for top-level windows. Every other flag gives the top-level
    // root.
    if (flags == GA_PARENT) return w->parent ? w->parent : M().desktop.handle;
    return TopLevelOf(hwnd);
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER) return w->owner;
    const std::vector<HWND>& list = w->parent ? Find(w->parent)->children : M().topLevels;
    if (list.empty()) return nullptr;
    auto it = std::find(list.begin(), list.end(), hwnd);
    switch (cmd) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    // Lists run from the top of the z-order down, so GW_HWNDNEXT moves one step lower.
    case GW_HWNDNEXT: return (it == list.end() || it + 1 == list.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == list.end() || it == list.begin()) ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    // A null handle asks for the highest top-level window.
    if (!hwnd) return M().topLevels.empty() ? nullptr : M().topLevels.front();
    return GetWindow(hwnd, GW_CHILD);
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
    // Styles pass through LONG, so high bits are sign-extended.
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_ID: return w->id;
    case GWLP_USERDATA: return w->userData;
    default:
        // Byte offsets map onto 8-byte slots: offsets 0 to 7 read slot 0 and 8 to 15 read slot 1.
        // Other indices give 0.
        if (index >= 0 && static_cast<size_t>(index / 8) < w->extra.size()) return w->extra[static_cast<size_t>(index / 8)];
        return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    // Reads the old value through the getter, so the return matches what GetWindowLongPtrW would
    // have given. Changing a style here neither repaints nor moves the window.
    LONG_PTR old = GetWindowLongPtrW(hwnd, index);
    switch (index) {
    case GWL_STYLE: w->style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_ID: w->id = value; break;
    case GWLP_USERDATA: w->userData = value; break;
    default:
        if (index >= 0 && static_cast<size_t>(index / 8) < w->extra.size()) w->extra[static_cast<size_t>(index / 8)] = value;
        break;
    }
    return old;
}

// Truncates the value to 32 bits.
LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    // Top-level windows report id 0 even when an id was set.
    return w && w->parent ? static_cast<int>(w->id) : 0;
}

// Searches direct children only and returns the first one in z-order whose id, cut to int,
// matches.
HWND GetDlgItem(HWND dialog, int id) {
    Window* w = Find(dialog);
    if (!w) return nullptr;
    for (HWND ch : w->children)
        if (static_cast<int>(Find(ch)->id) == id) return ch;
    return nullptr;
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    // The text is stored by the window procedure's WM_SETTEXT, not here. A null text is sent as an
    // empty string.
    return static_cast<BOOL>(SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")));
}

int GetWindowTextW(HWND hwnd, LPWSTR text, int size) {
    if (!text || size <= 0) return 0;
    // Clears the buffer first, so a procedure that copies nothing leaves an empty string.
    text[0] = 0;
    return static_cast<int>(SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND hwnd) { return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetPropW(HWND hwnd, LPCWSTR name, HANDLE data) {
    Window* w = Find(hwnd);
    if (!w || !name) return FALSE;
    // Properties are keyed by a copy of the name's text. Setting an existing name replaces its
    // value.
    w->props[name] = data;
    return TRUE;
}
HANDLE GetPropW(HWND hwnd, LPCWSTR name) {
    Window* w = Find(hwnd);
    if (!w || !name) return nullptr;
    auto it = w->props.find(name);
    return it == w->props.end() ? nullptr : it->second;
}
// Returns the removed value, or null when the name was not set.
HANDLE RemovePropW(HWND hwnd, LPCWSTR name) {
    Window* w = Find(hwnd);
    if (!w || !name) return nullptr;
    auto it = w->props.find(name);
    if (it == w->props.end()) return nullptr;
    HANDLE h = it->second;
    w->props.erase(it);
    return h;
}

}  // extern "C"
