/*
 * Rebuilds the style file in a new document from the input document the reader has loaded, with
 * m_domWriter doing all the building and saving. ProcessRoot first runs Verifica, so every check
 * on the mode, the root, the style and each value text happens before anything is built. It then
 * writes the declaration and stylesheet, copies the comments and instructions around the root, and
 * walks the root's children, copying, replacing or dropping each one by mode. Any failure, whether
 * from Fallisci or the explicit throw 0, is caught as an int in ProcessRoot, which reports it and
 * returns false. Child lists come from FigliInput and are handed to Rilascia on both the normal
 * and the exceptional path.
 */
#include "CXmlWriterJunctor.h"

#include <cmath>

#include <NumeroTesto.h>
#include <TranslatorBinding.h>

namespace {

// Written at the head of every output. kFoglioStile is the default stylesheet; MODO_STAMPA
// replaces it with m_strFoglioStile.
const wchar_t kDichiarazione[] = L"version='1.0' encoding = 'UTF-8'";
const wchar_t kFoglioStile[] = L"type = 'text/xsl' href = 'StylesView/Junctor.xsl'";

}  // namespace

// By default a run writes the settings back to the file it was loaded from.
CXmlWriterJunctor::CXmlWriterJunctor() : m_nModo(MODO_IMPOSTAZIONI), m_bInPlace(true) {}

CXmlWriterJunctor::~CXmlWriterJunctor() = default;

// With inPlace true, ProcessRoot saves to GetPercorso() and percorso is not used.
void CXmlWriterJunctor::SetUscita(bool inPlace, const CString& percorso) {
    m_bInPlace = inPlace;
    m_strUscita = percorso;
}

// XML 1.0 characters: tab, line feed, carriage return and the ranges from
// blank to U+D7FF, U+E000 to U+FFFD and U+10000 to U+10FFFF (as surrogate
// pairs where wide characters have 16 bits).
bool CXmlWriterJunctor::TestoXmlValido(const CString& testo) {
    const int n = testo.GetLength();
    for (int i = 0; i < n; ++i) {
        unsigned long c = static_cast<unsigned long>(testo[i]);
        // A high surrogate followed by a low one is taken as a pair and both are skipped, so D83D
        // DE00 passes. A lone surrogate falls through to the range test and fails, because U+D800
        // to U+DFFF lies outside every allowed range. Empty text returns true.
        if (sizeof(wchar_t) == 2 && c >= 0xD800 && c <= 0xDBFF && i + 1 < n) {
            unsigned long low = static_cast<unsigned long>(testo[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                ++i;
                continue;
            }
        }
        // The U+10000 range can only match where wchar_t has 32 bits; with 16 bits such characters
        // arrive as pairs and are handled above.
        bool ok = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
                  (c >= 0x10000 && c <= 0x10FFFF);
        if (!ok) return false;
    }
    return true;
}

CString CXmlWriterJunctor::NomeInput(IXMLDOMNode* node) {
    BSTR b = nullptr;
    if (FAILED(node->get_nodeName(&b))) m_domWriter.Fallisci(L"Unable to get name from XML node.");
    // If the call succeeded without a name, b stays null and the name is empty.
    CString nome = b ? b : L"";
    SysFreeString(b);
    return nome;
}

// Empty when the element has no such attribute.
CString CXmlWriterJunctor::AttributoInput(IXMLDOMNode* node, LPCWSTR name) {
    CComPtr<IXMLDOMElement> e;
    // Only an element has attributes to read, so any other kind of node ends the run.
    if (FAILED(node->QueryInterface(__uuidof(IXMLDOMElement), reinterpret_cast<void**>(&e))) || !e)
        m_domWriter.Fallisci(L"Unable to get text from XML attribute.");
    BSTR bName = SysAllocString(name);
    VARIANT v;
    VariantInit(&v);
    HRESULT hr = e->getAttribute(bName, &v);
    SysFreeString(bName);
    // For a missing attribute getAttribute returns S_FALSE with no string, which gives an empty
    // value rather than a failure.
    CString value = hr == S_OK && v.vt == VT_BSTR && v.bstrVal ? v.bstrVal : L"";
    VariantClear(&v);
    // The variant is cleared before Fallisci, so a failing call leaves nothing allocated behind.
    if (FAILED(hr)) m_domWriter.Fallisci(L"Unable to get text from XML attribute.");
    return value;
}

bool CXmlWriterJunctor::HaFigliInput(IXMLDOMNode* node) {
    VARIANT_BOOL has = VARIANT_FALSE;
    if (FAILED(node->hasChildNodes(&has))) m_domWriter.Fallisci(L"Unable to get item from node list.");
    return has == VARIANT_TRUE;
}

void CXmlWriterJunctor::FigliInput(IXMLDOMNode* node, CArray<IXMLDOMNode*>& figli) {
    // Every item is a reference owned by the caller. Both callers invoke FigliInput outside their
    // try blocks, so a failing item hands the references gathered so far to Rilascia here before
    // the run fails.
    figli.RemoveAll();
    CComPtr<IXMLDOMNodeList> lista;
    LONG n = 0;
    if (FAILED(node->get_childNodes(&lista)) || !lista || FAILED(lista->get_length(&n)))
        m_domWriter.Fallisci(L"Unable to get item from node list.");
    for (LONG i = 0; i < n; ++i) {
        IXMLDOMNode* figlio = nullptr;
        if (FAILED(lista->get_item(i, &figlio)) || !figlio) {
            Rilascia(figli);
            m_domWriter.Fallisci(L"Unable to get item from node list.");
        }
        figli.Add(figlio);
    }
}

void CXmlWriterJunctor::Verifica(IXMLDOMNode* root) {
    // The mode is checked first because every later check and branch depends on it.
    if (m_nModo < MODO_IMPOSTAZIONI || m_nModo > MODO_STAMPA) m_domWriter.Fallisci(L"Unknown save mode.");
    // A foreign or empty file is left as it is rather than replaced by an empty root.
    if (NomeInput(root) != L"INTERSEZIONI_RASO" || !HaFigliInput(root))
        m_domWriter.Fallisci(L"The XML document is not a style file (root INTERSEZIONI_RASO with content).");
    // This guarantees m_pSettings for the INCREMENTO_SPIN check below, which dereferences it in
    // that mode.
    if (m_nModo == MODO_IMPOSTAZIONI && !m_pSettings) m_domWriter.Fallisci(L"No settings to write.");
    if (m_nModo == MODO_AGGIUNGI || m_nModo == MODO_SOVRASCRIVI) {
        if (!m_pSettings || !m_pParametri || !m_pCorsie) m_domWriter.Fallisci(L"No style to write.");
        if (!TestoXmlValido(m_strStile) || !TestoXmlValido(m_strDescrizione))
            m_domWriter.Fallisci(L"The style name or description holds characters an XML document cannot carry.");
    }
    // A value text the reader would refuse would make the whole file
    // unreadable: nothing is written then.
    if (m_nModo == MODO_IMPOSTAZIONI)
        VerificaNumero(L"INCREMENTO_SPIN", m_pSettings->GetIncremento(), m_pSettings->GetIncrementoTesto());
    if (m_nModo == MODO_AGGIUNGI || m_nModo == MODO_SOVRASCRIVI) {
        // The same order and indexes ScriviStile writes, so every value that will be written is
        // checked.
        for (int k = 0; k < CConstrPars::NUMERO_IN_FILE; ++k) {
            const int i = CConstrPars::ORDINE_FILE[k];
            const CSingleConstrPar& p = m_pParametri->Parametro(i);
            VerificaNumero(CConstrPars::DESCRITTORI[i].codice, p.GetValore(), p.GetValoreTesto());
        }
        for (int i = 0; i < CLanePars::NUMERO_PARAMETRI; ++i) {
            const CSingleConstrPar& p = m_pCorsie->Parametro(i);
            VerificaNumero(CLanePars::DESCRITTORI[i].codice, p.GetValore(), p.GetValoreTesto());
        }
    }
    if (m_nModo == MODO_SOVRASCRIVI) {
        // Overwriting a style the file does not hold would lose the edits.
        bool trovato = false;
        CArray<IXMLDOMNode*> figli;
        FigliInput(root, figli);
        // NomeInput or AttributoInput may end the run in the loop; the catch hands the references
        // to Rilascia before passing the failure on.
        try {
            for (INT_PTR i = 0; i < figli.GetSize() && !trovato; ++i)
                trovato = NomeInput(figli[i]) == L"INTERSEZIONE" && AttributoInput(figli[i], L"style") == m_strStile;
        } catch (...) {
            Rilascia(figli);
            throw;
        }
        Rilascia(figli);
        if (!trovato) m_domWriter.Fallisci(L"The style to overwrite is not in the XML document.");
    }
}

void CXmlWriterJunctor::VerificaNumero(LPCWSTR codice, double valore, const CString& testo) {
    double letto = 0;
    // A text that reads back completely is accepted as it stands.
    if (LeggiNumeroCompleto(testo, letto)) return;
    // A finite value whose text does not read back (it rounds past the
    // largest number) is shown as written.
    const CString mostrato = std::isfinite(valore) ? L"\"" + testo + L"\"" : TestoValoreMessaggio(valore, testo);
    // The message is kept in m_strErrore so the catch in ProcessRoot can recognise a check's own
    // text and avoid repeating it under the generic sentence.
    m_strErrore.Format(TranslateText(L"il valore del parametro %s (%s) non si pu\u00f2 scrivere nel file degli "
                                     L"stili: modificare i valori da cui dipende e salvare di nuovo."),
                       codice, static_cast<LPCWSTR>(mostrato));
    m_domWriter.Fallisci(m_strErrore);
}

bool CXmlWriterJunctor::ProcessRoot(IXMLDOMNode* root) {
    // The writer is reset first, so a second run on the same object starts from nothing.
    m_domWriter.Azzera();
    try {
        // Verifica runs before Crea, so a failed check leaves the file untouched and no document
        // is made.
        Verifica(root);
        m_domWriter.Crea();
        if (!m_domWriter.IsCreato()) {
            AfxMessageBox(TranslateText(L"Impossibile salvare: errore in inizializzazione."), MB_OK);
            // Joins the same catch as the Fallisci failures. The message box has already been
            // shown, and a writer with no error text adds nothing after the opening words.
            throw 0;
        }
        m_domWriter.AggiungiIstruzione(L"xml", kDichiarazione);
        CString foglio = kFoglioStile;
        if (m_nModo == MODO_STAMPA) foglio = L"type = 'text/xsl' href = '" + m_strFoglioStile + L"'";
        m_domWriter.AggiungiIstruzione(L"xml-stylesheet", foglio);
        // Nothing that was read is dropped but what the run replaces: the
        // comments and instructions around the root, the root's attributes
        // (namespace declarations among them), children of any name.
        CopiaAttornoAllaRadice(true);
        CComPtr<IXMLDOMNode> uscita;
        // Attach takes the returned reference without adding one, and the CComPtr releases it.
        uscita.Attach(m_domWriter.AggiungiRadice(L"INTERSEZIONI_RASO"));
        m_domWriter.CopiaAttributi(uscita, root);

        CArray<IXMLDOMNode*> figli;
        FigliInput(root, figli);
        try {
            for (INT_PTR i = 0; i < figli.GetSize(); ++i) {
                IXMLDOMNode* c = figli[i];
                // The print copy keeps every child of the root unchanged; only the stylesheet
                // instruction differs.
                if (m_nModo == MODO_STAMPA) {
                    m_domWriter.CopiaNodo(uscita, c);
                    continue;
                }
                CString nome = NomeInput(c);
                // Every IMPOSTAZIONI child is rewritten in place, so duplicates each get the
                // current settings.
                if (nome == L"IMPOSTAZIONI" && m_nModo == MODO_IMPOSTAZIONI) {
                    ScriviImpostazioni(uscita);
                } else if (nome == L"INTERSEZIONE" && AttributoInput(c, L"style") == m_strStile &&
                           (m_nModo == MODO_SOVRASCRIVI || m_nModo == MODO_CANCELLA)) {
                    // A matching style is replaced at its own position in MODO_SOVRASCRIVI. In
                    // MODO_CANCELLA nothing is written for it, so it is dropped. Each child with
                    // that style name is treated the same way.
                    if (m_nModo == MODO_SOVRASCRIVI) {
                        m_strVersione = AttributoInput(c, L"version");
                        m_strMetodo = AttributoInput(c, L"method");
                        ScriviStile(uscita);
                    }
                } else {
                    m_domWriter.CopiaNodo(uscita, c);
                }
            }
        } catch (...) {
            Rilascia(figli);
            throw;
        }
        Rilascia(figli);
        // A new style goes after all the existing children.
        if (m_nModo == MODO_AGGIUNGI) ScriviStile(uscita);
        uscita.Release();
        CopiaAttornoAllaRadice(false);
        // The save is the last step, so any earlier failure leaves the file on disk as it was.
        if (m_bInPlace) m_domWriter.SalvaSu(GetPercorso());
        else m_domWriter.SalvaCome(m_strUscita);
        return true;
    } catch (int) {
        // The failure in the user's words, naming the file; a text of the
        // platform's follows on its own line, for whoever looks into the cause.
        CString testo = L"Errore nel salvataggio: ";
        const CString file = m_bInPlace ? GetPercorso() : m_strUscita;
        const LPCWSTR causa = m_domWriter.GetTestoErrore();
        // A failure whose writer text is empty, such as the throw 0 above, shows only the opening
        // words.
        if (causa && *causa) {
            CString frase;
            // A check's own message already names the fault and its remedy, so only the note that
            // the file is unchanged is added. Any other cause follows the generic sentence on its
            // own line.
            if (m_strErrore == causa)
                frase.Format(TranslateText(L"%s Il file degli stili \"%s\" \u00e8 rimasto com'era."),
                             static_cast<LPCWSTR>(m_strErrore), static_cast<LPCWSTR>(file));
            else
                frase.Format(TranslateText(L"impossibile scrivere il file degli stili \"%s\", che \u00e8 rimasto "
                                           L"com'era: correggere la causa indicata qui sotto e salvare di nuovo.\n%s"),
                             static_cast<LPCWSTR>(file), causa);
            testo += frase;
        }
        AfxMessageBox(testo, MB_OK);
        return false;
    }
}

// The comments and processing instructions of the input document before the
// root (prima) or after it. Its declaration and stylesheet are the run's own.
void CXmlWriterJunctor::CopiaAttornoAllaRadice(bool prima) {
    // With no loaded document there is nothing around the root to copy.
    if (!m_pXMLDom) return;
    CArray<IXMLDOMNode*> figli;
    FigliInput(m_pXMLDom, figli);
    try {
        bool dopo = false;
        // dopo turns true at the first element child. Nodes before it are copied in the prima
        // pass, nodes after it in the other, and elements themselves are never copied here.
        for (INT_PTR i = 0; i < figli.GetSize(); ++i) {
            IXMLDOMNode* c = figli[i];
            DOMNodeType tipo = NODE_INVALID;
            if (FAILED(c->get_nodeType(&tipo))) m_domWriter.Fallisci(L"Unable to get name from XML node.");
            if (tipo == NODE_ELEMENT) {
                dopo = true;
                continue;
            }
            if (dopo == prima) continue;
            if (tipo == NODE_COMMENT) {
                m_domWriter.AggiungiNodoDocumento(c);
            } else if (tipo == NODE_PROCESSING_INSTRUCTION) {
                const CString nome = NomeInput(c);
                // The declaration and stylesheet are skipped because the run has already written
                // its own.
                if (nome != L"xml" && nome != L"xml-stylesheet") m_domWriter.AggiungiNodoDocumento(c);
            }
        }
    } catch (...) {
        Rilascia(figli);
        throw;
    }
    Rilascia(figli);
}

void CXmlWriterJunctor::ScriviImpostazioni(IXMLDOMNode* parent) {
    CComPtr<IXMLDOMNode> impostazioni, e;
    impostazioni.Attach(m_domWriter.AggiungiFiglio(parent, L"IMPOSTAZIONI"));
    // Each Attach first releases the node e held, so only the current child is referenced. The
    // five children are always written in this order.
    e.Attach(m_domWriter.AggiungiFiglio(impostazioni, L"INCREMENTO_SPIN"));
    m_domWriter.ImpostaTesto(e, m_pSettings->GetIncrementoTesto());
    e.Attach(m_domWriter.AggiungiFiglio(impostazioni, L"DECIMALI_SPIN"));
    m_domWriter.ImpostaTesto(e, m_pSettings->GetDecimaliTesto());
    e.Attach(m_domWriter.AggiungiFiglio(impostazioni, L"UNITA_MISURA_ANGOLI"));
    m_domWriter.AggiungiAttributo(e, L"useAutoCAD", m_pSettings->GetUseAutoCADTesto());
    m_domWriter.ImpostaTesto(e, m_pSettings->GetNomeUnitaAngoli());
    e.Attach(m_domWriter.AggiungiFiglio(impostazioni, L"METODO_COSTRUZIONE"));
    m_domWriter.ImpostaTesto(e, m_pSettings->GetMetodo());
    e.Attach(m_domWriter.AggiungiFiglio(impostazioni, L"TRICENTRICA_CNR"));
    m_domWriter.ImpostaTesto(e, m_pSettings->GetTricentricaTesto());
}

// The name written is the code of the format, whatever name the legend gave
// the parameter, so that the file always reads back.
void CXmlWriterJunctor::ScriviParametro(IXMLDOMNode* gruppo, LPCWSTR codice, const CSingleConstrPar& p) {
    CComPtr<IXMLDOMNode> e;
    e.Attach(m_domWriter.AggiungiFiglio(gruppo, L"PARAMETRO"));
    // The code is the attribute the format expects, whatever name the legend shows for the
    // parameter.
    m_domWriter.AggiungiAttributo(e, L"name", codice);
    m_domWriter.AggiungiAttributo(e, L"measUnit", p.GetUnita());
    m_domWriter.ImpostaTesto(e, p.GetValoreTesto());
}

void CXmlWriterJunctor::ScriviStile(IXMLDOMNode* parent) {
    CComPtr<IXMLDOMNode> stile;
    stile.Attach(m_domWriter.AggiungiFiglio(parent, L"INTERSEZIONE"));
    m_domWriter.AggiungiAttributo(stile, L"style", m_strStile);
    m_domWriter.AggiungiAttributo(stile, L"desc", m_strDescrizione);
    m_domWriter.AggiungiAttributo(stile, L"version", m_pSettings->GetVersione());
    m_domWriter.AggiungiAttributo(stile, L"method", m_pSettings->GetMetodo());
    m_domWriter.AggiungiAttributo(stile, L"corsia_imm", m_pCorsie->GetCorsiaImm());
    m_domWriter.AggiungiAttributo(stile, L"corsia_usc", m_pCorsie->GetCorsiaUsc());
    m_domWriter.AggiungiAttributo(stile, L"corsia_sx", m_pCorsie->GetCorsiaSx());
    m_domWriter.AggiungiAttributo(stile, L"corsia_sx_urbano", m_pCorsie->GetCorsiaSxUrbano());

    // ISOLA and RACCORDO in the file's order of the style set.
    CComPtr<IXMLDOMNode> gruppo;
    CString contenitore;
    for (int k = 0; k < CConstrPars::NUMERO_IN_FILE; ++k) {
        int i = CConstrPars::ORDINE_FILE[k];
        const DescrittoreParametro& d = CConstrPars::DESCRITTORI[i];
        // A new group element starts whenever the container changes. Parameters with the same
        // container but not next to each other would land in two groups. contenitore carries over
        // into the lane loop, so a lane set whose first container matches the last one above
        // shares that group.
        if (contenitore != d.contenitore) {
            contenitore = d.contenitore;
            gruppo.Attach(m_domWriter.AggiungiFiglio(stile, contenitore));
        }
        ScriviParametro(gruppo, d.codice, m_pParametri->Parametro(i));
    }
    // The lane set in record order, which is the file's.
    for (int i = 0; i < CLanePars::NUMERO_PARAMETRI; ++i) {
        const DescrittoreParametro& d = CLanePars::DESCRITTORI[i];
        if (contenitore != d.contenitore) {
            contenitore = d.contenitore;
            gruppo.Attach(m_domWriter.AggiungiFiglio(stile, contenitore));
        }
        ScriviParametro(gruppo, d.codice, m_pCorsie->Parametro(i));
    }
}
