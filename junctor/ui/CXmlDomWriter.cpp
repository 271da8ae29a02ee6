/*
 * Builds an XML document through an MSXML DOMDocument60 and saves it to a file. Crea starts COM
 * and creates the document, and it must succeed before any building call, since those use m_pDoc
 * directly. Each step hands its HRESULT to Verifica, which on failure records the result and a
 * message, releases the document and throws an int, so a caller must catch around the whole build.
 * Salva writes through a temporary file and then releases the document, so each Crea serves one
 * build and one save.
 */
#include "CXmlDomWriter.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace {

// A string owned for the length of one DOM call.
class CBstr {
public:
    CBstr() = default;
    // A null text becomes an empty BSTR, so a DOM call never receives a null from this class.
    explicit CBstr(LPCWSTR text) : m_b(SysAllocString(text ? text : L"")) {}
    ~CBstr() { SysFreeString(m_b); }
    CBstr(const CBstr&) = delete;
    CBstr& operator=(const CBstr&) = delete;
    // Converts for in parameters; the object keeps ownership of the string.
    operator BSTR() const { return m_b; }
    // Gives an empty string for a null BSTR, as the DOM may leave one.
    LPCWSTR Text() const { return m_b ? m_b : L""; }
    // For an out parameter: the old string goes first.
    BSTR* operator&() {
        SysFreeString(m_b);
        m_b = nullptr;
        return &m_b;
    }

private:
    BSTR m_b = nullptr;
};

// The variant borrows the string and holds no copy of it, so it must not be cleared while the
// CBstr still owns that string.
VARIANT VariantOf(BSTR text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = text;
    return v;
}

}  // namespace

CXmlDomWriter::CXmlDomWriter() : m_pDoc(nullptr), m_hr(S_OK), m_szErrore(nullptr), m_bCreato(false) {}

// A document still held here is released, together with the COM initialisation of the Crea that
// made it.
CXmlDomWriter::~CXmlDomWriter() {
    if (m_pDoc) {
        m_pDoc->Release();
        CoUninitialize();
    }
}

// Clears only the result, the message and the created flag; a held document stays.
void CXmlDomWriter::Azzera() {
    m_hr = S_OK;
    m_szErrore = nullptr;
    m_bCreato = false;
}

// Releases the document and uninitialises COM only when a document is held, so a second call does
// nothing.
void CXmlDomWriter::Rilascia() {
    if (m_pDoc) {
        m_pDoc->Release();
        m_pDoc = nullptr;
        CoUninitialize();
    }
}

void CXmlDomWriter::Fallisci() {
    // The document is dropped before the throw, so after any failure Crea is needed again.
    Rilascia();
    throw 1;
}

void CXmlDomWriter::Fallisci(LPCWSTR text) {
    // The message pointer is stored, not copied; every caller shown passes a literal.
    m_szErrore = text;
    Fallisci();
}

void CXmlDomWriter::Verifica(HRESULT hr, LPCWSTR text) {
    // m_hr keeps the last result checked, successes included.
    m_hr = hr;
    if (FAILED(hr)) Fallisci(text);
}

void CXmlDomWriter::Crea() {
    CoInitialize(nullptr);
    m_hr = CoCreateInstance(__uuidof(MSXML2::DOMDocument60), nullptr, CLSCTX_ALL, __uuidof(MSXML2::IXMLDOMDocument),
                            reinterpret_cast<void**>(&m_pDoc));
    // On failure m_pDoc is nulled and COM is uninitialised at once, so a false m_bCreato means
    // nothing is held.
    m_bCreato = SUCCEEDED(m_hr) && m_pDoc;
    if (!m_bCreato) {
        m_pDoc = nullptr;
        CoUninitialize();
    }
}

// The instruction is appended at document level, so it lands ahead of the root only when this is
// called before AggiungiRadice.
void CXmlDomWriter::AggiungiIstruzione(LPCWSTR target, LPCWSTR data) {
    const LPCWSTR text = L"Unable to append processing instruction to XML document.";
    CComPtr<IXMLDOMProcessingInstruction> pi;
    CBstr bTarget(target), bData(data);
    Verifica(m_pDoc->createProcessingInstruction(bTarget, bData, &pi), text);
    Verifica(m_pDoc->appendChild(pi, nullptr), text);
}

// The caller receives a reference to the new element and must release it; the empty namespace
// argument gives an element in no namespace.
IXMLDOMNode* CXmlDomWriter::AggiungiRadice(LPCWSTR name) {
    CComPtr<IXMLDOMNode> node;
    VARIANT type;
    VariantInit(&type);
    type.vt = VT_I4;
    type.lVal = NODE_ELEMENT;
    CBstr bName(name), noNamespace(L"");
    Verifica(m_pDoc->createNode(type, bName, noNamespace, &node), L"Unable to create node to XML document.");
    Verifica(m_pDoc->appendChild(node, nullptr), L"Unable to append root node to XML document.");
    return node.Detach();
}

// parent may be the document itself, which is what the top call from AggiungiNodoDocumento passes.
IXMLDOMNode* CXmlDomWriter::AggiungiFiglio(IXMLDOMNode* parent, LPCWSTR name) {
    CComPtr<IXMLDOMNode> node;
    VARIANT type;
    VariantInit(&type);
    type.vt = VT_I4;
    type.lVal = NODE_ELEMENT;
    CBstr bName(name), noNamespace(L"");
    Verifica(m_pDoc->createNode(type, bName, noNamespace, &node), L"Unable to create node to XML document.");
    Verifica(parent->appendChild(node, nullptr), L"Unable to append child node to XML document.");
    return node.Detach();
}

// The attribute is made on its own, given its value, then set on the element's map, where it
// replaces an attribute of the same name.
void CXmlDomWriter::AggiungiAttributo(IXMLDOMNode* element, LPCWSTR name, LPCWSTR value) {
    CComPtr<IXMLDOMAttribute> attr;
    CComPtr<IXMLDOMNamedNodeMap> attrs;
    CBstr bName(name), bValue(value);
    Verifica(m_pDoc->createAttribute(bName, &attr), L"Unable to create attribute in XML document.");
    Verifica(attr->put_text(bValue), L"Unable to create attribute in XML document.");
    Verifica(element->get_attributes(&attrs), L"Unable to get attributes from XML document.");
    if (!attrs) Fallisci(L"Unable to get attributes from XML document.");
    Verifica(attrs->setNamedItem(attr, nullptr), L"Unable to append attribute to XML document.");
}

void CXmlDomWriter::ImpostaTesto(IXMLDOMNode* element, LPCWSTR text) {
    CBstr bText(text);
    // Any children already under the element are replaced by this text.
    Verifica(element->put_text(bText), L"Unable to append text to XML document.");
}

void CXmlDomWriter::AccodaNodo(IXMLDOMNode* parent, IXMLDOMNode* node, LPCWSTR text) {
    // A null node is still a failure, even when the call that produced it reported success.
    if (!node) Fallisci(text);
    Verifica(parent->appendChild(node, nullptr), text);
}

// Everything read is kept: texts are appended beside the elements copied
// before them (setting the parent's text would replace those), and comments,
// character-data sections and processing instructions are copied as such.
void CXmlDomWriter::CopiaNodo(IXMLDOMNode* parent, IXMLDOMNode* node) {
    DOMNodeType type = NODE_INVALID;
    Verifica(node->get_nodeType(&type), L"Unable to get name from XML node.");
    CBstr name;
    Verifica(node->get_nodeName(&name), L"Unable to get name from XML node.");
    if (type != NODE_ELEMENT) {
        // An entity reference can only name an entity of a document type,
        // which the style file never loads: it has nothing to copy.
        const bool testo = type == NODE_TEXT || type == NODE_CDATA_SECTION;
        // Attributes, document nodes, document types and the like are dropped without error.
        if (!testo && type != NODE_COMMENT && type != NODE_PROCESSING_INSTRUCTION) return;
        CBstr text;
        Verifica(node->get_text(&text), L"Unable to get text from XML node.");
        CComPtr<IXMLDOMNode> copy;
        HRESULT hr = E_FAIL;
        if (type == NODE_TEXT) {
            CComPtr<IXMLDOMText> c;
            hr = m_pDoc->createTextNode(text, &c);
            copy = c;
        } else if (type == NODE_CDATA_SECTION) {
            CComPtr<IXMLDOMCDATASection> c;
            hr = m_pDoc->createCDATASection(text, &c);
            copy = c;
        } else if (type == NODE_COMMENT) {
            CComPtr<IXMLDOMComment> c;
            hr = m_pDoc->createComment(text, &c);
            copy = c;
        } else {
            CComPtr<IXMLDOMProcessingInstruction> c;
            // An instruction's name is its target, so the copy keeps both the target and the data.
            hr = m_pDoc->createProcessingInstruction(name, text, &c);
            copy = c;
        }
        // Text and character-data failures report as text errors, while comment and instruction
        // failures report as append errors.
        const LPCWSTR failure = testo ? L"Unable to put text on XML node." : L"Unable to append child node to XML document.";
        Verifica(hr, failure);
        AccodaNodo(parent, copy, failure);
        return;
    }

    CComPtr<IXMLDOMNode> copy;
    // Attach takes the reference AggiungiFiglio returned, so it is released when this call ends
    // while the tree keeps its own.
    copy.Attach(AggiungiFiglio(parent, name.Text()));
    CopiaAttributi(copy, node);

    VARIANT_BOOL hasChildren = VARIANT_FALSE;
    Verifica(node->hasChildNodes(&hasChildren), L"Unable to get item from node list.");
    if (hasChildren != VARIANT_TRUE) return;
    CComPtr<IXMLDOMNodeList> children;
    Verifica(node->get_childNodes(&children), L"Unable to get item from node list.");
    if (!children) Fallisci(L"Unable to get item from node list.");
    LONG count = 0;
    Verifica(children->get_length(&count), L"Unable to get item from node list.");
    // Children are copied in order through recursion, one stack frame per level of nesting.
    for (LONG i = 0; i < count; ++i) {
        CComPtr<IXMLDOMNode> child;
        Verifica(children->get_item(i, &child), L"Unable to get item from node list.");
        if (!child) Fallisci(L"Unable to get item from node list.");
        CopiaNodo(copy, child);
    }
}

// The namespace declarations among them, so that prefixed names stay bound.
void CXmlDomWriter::CopiaAttributi(IXMLDOMNode* copy, IXMLDOMNode* node) {
    CComPtr<IXMLDOMNamedNodeMap> attrs;
    Verifica(node->get_attributes(&attrs), L"Unable to get attributes from XML document.");
    // A node without an attribute map copies none.
    if (!attrs) return;
    LONG count = 0;
    Verifica(attrs->get_length(&count), L"Unable to get item form attribute list.");
    for (LONG i = 0; i < count; ++i) {
        CComPtr<IXMLDOMNode> attr;
        Verifica(attrs->get_item(i, &attr), L"Unable to get item form attribute list.");
        if (!attr) Fallisci(L"Unable to get item form attribute list.");
        CBstr attrName, attrText;
        Verifica(attr->get_nodeName(&attrName), L"Unable to get name from XML attribute.");
        Verifica(attr->get_text(&attrText), L"Unable to get text from XML attribute.");
        // Each attribute is rebuilt from its name and text, so its value is copied as plain text.
        AggiungiAttributo(copy, attrName.Text(), attrText.Text());
    }
}

// A whole document node is not among the copied types and adds nothing, so pass its element or
// another copied kind.
void CXmlDomWriter::AggiungiNodoDocumento(IXMLDOMNode* node) { CopiaNodo(m_pDoc, node); }

void CXmlDomWriter::Salva(const CString& path) {
    const LPCWSTR text = L"Unable to save updated XML document.";
    // Each save writes a temporary of its own in the target's folder (so the
    // move stays on one volume and two sessions saving together never share
    // one), moved over the target only when the save succeeded. The paths go
    // to the file system as they are, whatever characters they hold.
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    // A path without a separator uses the current folder: "out.xml" gives ".\\".
    const CString folder = slash >= 0 ? path.Left(slash + 1) : CString(L".\\");
    wchar_t temp[MAX_PATH] = {};
    // With 0 as its number, GetTempFileNameW creates an empty file under a new name starting with
    // jnc, and a failure there goes through Verifica as a save failure.
    if (!GetTempFileNameW(folder, L"jnc", 0, temp)) Verifica(E_FAIL, text);
    CBstr bTemp(temp);
    VARIANT destination = VariantOf(bTemp);
    HRESULT hr = m_pDoc->save(destination);
    // A failed move after a good save counts as a failure, so the temporary is deleted and the
    // target keeps its old content.
    if (SUCCEEDED(hr) && !MoveFileExW(temp, path, MOVEFILE_REPLACE_EXISTING)) hr = E_FAIL;
    if (FAILED(hr)) DeleteFileW(temp);
    Verifica(hr, text);
    // Only a successful save reaches this line; a failure has already released the document in
    // Fallisci.
    Rilascia();
}

// Both names lead to the same Salva.
void CXmlDomWriter::SalvaSu(const CString& path) { Salva(path); }

void CXmlDomWriter::SalvaCome(const CString& path) { Salva(path); }
