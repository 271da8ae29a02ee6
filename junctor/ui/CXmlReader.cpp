/*
 * Loads an XML file into an MSXML DOMDocument60 and shows load failures in message boxes. Carica
 * stores the path in m_xmlFilePath and calls Ricarica, which can also reload that same path later.
 * Each successful load holds the document together with a COM initialisation of its own, and the
 * next load or the destructor releases both. Every report passes through Segnala, which formats
 * into one shared fixed buffer.
 */
#include "CXmlReader.h"

#include <cwchar>

#include <TranslatorBinding.h>

namespace {

// One buffer for every report, of the size the reports have always had.
wchar_t g_szReport[1000];

const wchar_t* const kSource = L"xmlreader";

}  // namespace

// The path variant starts empty, so GetPercorso gives an empty string until the first Carica.
CXmlReader::CXmlReader() : m_pXMLDom(nullptr), m_bCaricato(false) { VariantInit(&m_xmlFilePath); }

// A document still held was loaded but never walked: its load is paired here.
CXmlReader::~CXmlReader() {
    if (m_pXMLDom) {
        RilasciaDocumento();
        CoUninitialize();
    }
    VariantClear(&m_xmlFilePath);
}

void CXmlReader::RilasciaDocumento() {
    // Leaves COM initialised: callers pair CoUninitialize themselves.
    if (m_pXMLDom) m_pXMLDom->Release();
    m_pXMLDom = nullptr;
}

CString CXmlReader::GetPercorso() const {
    return m_xmlFilePath.vt == VT_BSTR && m_xmlFilePath.bstrVal ? CString(m_xmlFilePath.bstrVal) : CString();
}

bool CXmlReader::Carica(const CString& path) {
    // The old path string is freed before the new one is stored.
    VariantClear(&m_xmlFilePath);
    m_xmlFilePath.vt = VT_BSTR;
    m_xmlFilePath.bstrVal = SysAllocString(path);
    return Ricarica();
}

bool CXmlReader::Ricarica() {
    // A document from an earlier load that was never walked: that load's pair.
    if (m_pXMLDom) {
        RilasciaDocumento();
        CoUninitialize();
    }
    m_bCaricato = false;
    // Each load starts its own COM initialisation, and a failed load undoes it further down.
    CoInitialize(nullptr);
    m_pXMLDom = CreaDocumento();
    if (m_pXMLDom) {
        VARIANT_BOOL status = VARIANT_FALSE;
        bool called = false;
        // If the load call itself fails, its statement jumps to done with called false. Only a
        // file that was read but rejected gets the parse-error report.
        HRCALL(kSource, m_pXMLDom->load(m_xmlFilePath, &status), L"dom->load(): ", called = false; goto done);
        called = true;
    done:
        if (called && status == VARIANT_TRUE) {
            m_bCaricato = true;
        } else if (called) {
            CString text = TranslateText(L"Impossibile caricare il file xml - Failed to load DOM.");
            SegnalaErroreCaricamento(m_pXMLDom, text);
        }
    }
    // After a failed creation or load, no document and no COM initialisation is held.
    if (!m_bCaricato) {
        RilasciaDocumento();
        CoUninitialize();
    }
    return m_bCaricato;
}

IXMLDOMDocument* CXmlReader::CreaDocumento() {
    IXMLDOMDocument* pxmldoc = nullptr;
    HRCALL(kSource,
           CoCreateInstance(__uuidof(MSXML2::DOMDocument60),NULL,CLSCTX_INPROC_SERVER, __uuidof(MSXML2::IXMLDOMDocument),(void**)&pxmldoc),
           L"Create a new DOMDocument", goto failed);
    // The load is synchronous, without validation and without resolving externals. It returns only
    // when parsing is over and fetches no external resources.
    HRCALL(kSource, pxmldoc->put_async(VARIANT_FALSE), L"should never fail", goto failed);
    HRCALL(kSource, pxmldoc->put_validateOnParse(VARIANT_FALSE), L"should never fail", goto failed);
    HRCALL(kSource, pxmldoc->put_resolveExternals(VARIANT_FALSE), L"should never fail", goto failed);
    return pxmldoc;
failed:
    if (pxmldoc) pxmldoc->Release();
    return nullptr;
}

CString CXmlReader::GetAttributo(IXMLDOMNode* element, LPCWSTR name) {
    CString value;
    CComPtr<IXMLDOMElement> e;
    if (!element || FAILED(element->QueryInterface(__uuidof(IXMLDOMElement), reinterpret_cast<void**>(&e))) || !e)
        return value;
    BSTR bstrName = SysAllocString(name);
    VARIANT v;
    VariantInit(&v);
    // A null node, a node that is not an element, a missing attribute or a value that is not a
    // string all give an empty string, just as an empty attribute does.
    if (e->getAttribute(bstrName, &v) == S_OK && v.vt == VT_BSTR && v.bstrVal) value = v.bstrVal;
    VariantClear(&v);
    SysFreeString(bstrName);
    return value;
}

void CXmlReader::SegnalaErroreCaricamento(IXMLDOMDocument* pDom, LPCWSTR text) {
    IXMLDOMParseError* pXMLErr = nullptr;
    BSTR bstrReason = nullptr;
    HRCALL(kSource, pDom->get_parseError(&pXMLErr), L"dom->get_parseError: ", goto clean);
    HRCALL(kSource, pXMLErr->get_reason(&bstrReason), L"parseError->get_reason: ", goto clean);
    // The parser's reason follows the given text. If the error object or the reason cannot be
    // read, nothing is reported.
    SegnalaErroreLettura(L"%s %s\n", text, bstrReason ? bstrReason : L"");
clean:
    SysFreeString(bstrReason);
    if (pXMLErr) pXMLErr->Release();
}

void CXmlReader::SegnalaErrore(LPCWSTR format, ...) {
    va_list args;
    va_start(args, format);
    Segnala(false, format, args);
    va_end(args);
}

void CXmlReader::SegnalaErroreLettura(LPCWSTR format, ...) {
    va_list args;
    va_start(args, format);
    Segnala(true, format, args);
    va_end(args);
}

void CXmlReader::Segnala(bool lettura, LPCWSTR format, va_list args) {
    CString report;
    report.FormatV(format, args);
    // Bounded: a longer report is cut to the buffer.
    std::wcsncpy(g_szReport, report, _countof(g_szReport) - 1);
    g_szReport[_countof(g_szReport) - 1] = L'\0';
    // The debugger output receives only the raw report, before any box is shown.
    OutputDebugStringW(g_szReport);
    // A reading report wraps the raw report in a translated sentence naming the file's path; any
    // other report is shown as it is.
    if (!lettura) {
        AfxMessageBox(g_szReport, MB_OK);
        return;
    }
    // The platform's own words stay below, for whoever looks into the cause.
    CString testo;
    testo.Format(TranslateText(L"Impossibile leggere il file degli stili \"%s\": controllare che esista e che sia "
                               L"un file XML valido, poi riprovare."),
                 static_cast<LPCWSTR>(GetPercorso()));
    testo += L"\n";
    testo += g_szReport;
    AfxMessageBox(testo, MB_OK);
}
