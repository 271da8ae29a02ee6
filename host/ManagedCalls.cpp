/*
 * Runs a file of calls against the flat C layer exported by an already loaded Gyroform.dll, one
 * line at a time. Run splits the text into lines and hands each to an Esecutore. The Esecutore
 * parses the line recursively into Valore values, finds the method with Trova, converts the
 * arguments to GfValore in Chiama, and turns the answer back with Risultato. Names bound by "name
 * = ..." and by out arguments stay in m_nomi for the rest of the file. Handles returned by methods
 * that need no object are kept and freed by Chiudi, which Run calls at the end and after a failed
 * line.
 */
#include "ManagedCalls.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "GyroformC.h"
#include "HostFiles.h"
#include "HostText.h"
#include "HostTranscript.h"
#include "WinModule.h"

namespace {

// A value of the calls file: a literal, a result bound to a name, or an
// object's handle.
struct Valore {
    // tipo says which fields hold the value. intero holds Intero and Bool (1 or 0), reale holds
    // Reale, punto holds Punto, and testo holds Testo and an Entita's hex handle. maniglia and
    // classe hold an Oggetto. A Dato keeps its own kind in tipoDato and its value in those same
    // fields.
    enum Tipo { Nullo, Intero, Reale, Bool, Testo, Punto, Dato, Oggetto, Entita };
    Tipo tipo = Nullo;
    long long intero = 0;
    double reale = 0;
    double punto[3] = {0, 0, 0};
    std::string testo;
    int id = 0;
    Tipo tipoDato = Nullo;  // of a Dato
    GfManiglia maniglia = 0;
    // Set only for handles that came back as GF_MEMBRO; these, besides null, are the only values a
    // GF_MEMBRO parameter accepts.
    bool membro = false;    // a group's member (g[i])
    std::string classe;     // of an object
    // Left by Argomento for an unbound name with no '['. Espressione and Converti refuse it unless
    // the parameter is an out point or an array.
    std::string sconosciuto;  // a name not bound yet (an out argument's)
};

// Every error of a line is thrown as this type; Run catches only it and turns its message into the
// reason.
struct Errore : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Numero(double v) {
    char testo[40];
    // Ten significant digits with trailing zeros dropped, so 1.0/3 shows as 0.3333333333 and 2.0
    // as 2.
    std::snprintf(testo, sizeof testo, "%.10g", v);
    return testo;
}

std::string Mostra(const Valore& v) {
    switch (v.tipo) {
        case Valore::Nullo: return "null";
        case Valore::Intero: return std::to_string(v.intero);
        case Valore::Reale: return Numero(v.reale);
        case Valore::Bool: return v.intero ? "true" : "false";
        case Valore::Testo: return "\"" + v.testo + "\"";
        case Valore::Punto:
            return "Point(" + Numero(v.punto[0]) + ", " + Numero(v.punto[1]) + ", " + Numero(v.punto[2]) + ")";
        case Valore::Dato: {
            // An empty Dato shows as Dato(). Otherwise the inner value is shown by retyping a copy
            // to its tipoDato, giving for example Dato(3, "a").
            if (v.tipoDato == Valore::Nullo) return "Dato()";
            Valore interno = v;
            interno.tipo = v.tipoDato;
            return "Dato(" + std::to_string(v.id) + ", " + Mostra(interno) + ")";
        }
        // A null handle shows as null, any other only as its class name.
        case Valore::Oggetto: return v.maniglia ? v.classe : "null";
        case Valore::Entita: return "@" + v.testo;
    }
    return "";
}

const char* NomeTipo(int tipo) {
    switch (tipo) {
        case GF_INTERO: return "an integer";
        case GF_REALE: return "a real";
        case GF_BOOL: return "true or false";
        case GF_TESTO: return "a text";
        case GF_PUNTO: return "a Point";
        case GF_DATO: return "a Dato";
        case GF_OGGETTO: return "an object or null";
        case GF_MEMBRO: return "a group's member (g[i]) or null";
        case GF_ENTITA: return "an entity (@handle)";
        case GF_RIF_REALE: return "a real or a name";
        case GF_OUT_PUNTO: return "a name";
        case GF_ARRAY: return "a name";
        // Used as the wanted kind in the message when Converti refuses an argument.
        default: return "nothing";
    }
}

const char* NomeEsito(int esito) {
    switch (esito) {
        case GF_ERR_MANIGLIA_NULLA: return "null object";
        case GF_ERR_MANIGLIA_SCADUTA: return "stale handle";
        case GF_ERR_ARGOMENTI: return "wrong arguments";
        case GF_ERR_CLASSE: return "object of another class";
        case GF_ERR_BUFFER: return "text too long";
        case GF_ERR_RIFERIMENTO_NULLO: return "null reference";
        // Any code not listed above reads as internal error.
        default: return "internal error";
    }
}

// The flat C layer of the loaded module.
struct Modulo {
    // Filled from GetProcAddress in Run, where all three pointers are checked before an Esecutore
    // is made.
    decltype(&Gyroform_CercaMetodo) cerca = nullptr;
    decltype(&Gyroform_Classe) classe = nullptr;
    decltype(&Gyroform_Rilascia) rilascia = nullptr;
};

class Esecutore {
public:
    explicit Esecutore(const Modulo& modulo) : m_modulo(modulo) {}

    // The host owns every roundabout the file made until its liberaPtr: one
    // the file left (or could not reach, after a failed line) is freed here.
    void Chiudi() {
        // A handle whose class query no longer answers GF_OK is taken as already freed and
        // skipped. Each other handle gets Rotatoria3D.liberaPtr with the handle as its only
        // argument, and the outcome is logged under the name that bound it.
        for (const auto& [maniglia, nome] : m_rotatorie) {
            char classe[64] = "";
            if (m_modulo.classe(maniglia, classe, sizeof classe, nullptr) != GF_OK) continue;
            const GfMetodo* libera = m_modulo.cerca("Rotatoria3D.liberaPtr");
            GfValore se{}, r{};
            se.tipo = GF_OGGETTO;
            se.intero = static_cast<long long>(maniglia);
            int esito = libera ? libera->funzione(&se, 1, &r) : GF_ERR_INTERNO;
            vplat::Transcript::Get().Event(
                "managed", vplat::Utf8ToWide("end: " + nome + ".liberaPtr() -> " +
                                             (esito == GF_OK ? std::string("done") : NomeEsito(esito))));
        }
        m_rotatorie.clear();
        // A lone object the file made and gave to no group goes with its handle.
        for (GfManiglia maniglia : m_soli) m_modulo.rilascia(maniglia);
        m_soli.clear();
    }

    // One line of the file.
    void Riga(const std::string& riga, int numero) {
        // Each line starts afresh; m_nomi, m_rotatorie and m_soli are the only state carried over
        // from earlier lines.
        m_testo = riga;
        m_pos = 0;
        m_numero = numero;
        m_dopo.clear();
        std::string nome;
        size_t inizio = m_pos;
        // "x = ..." binds a name. For "a.b(...)" or a bare value, the identifier is not followed
        // by '=', so the position is rewound and the whole line is read as one expression.
        if (Identificatore(&nome) && Salta() && Guarda('=')) {
            ++m_pos;
        } else {
            nome.clear();
            m_pos = inizio;
        }
        m_nome = nome;
        Valore v;
        bool vuoto = false;
        std::string chiamata = Espressione(&v, &vuoto);
        Salta();
        // Anything left after the expression, such as a second call, fails the line.
        if (m_pos != m_testo.size()) throw Errore("cannot read \"" + Resto() + "\"");
        if (!nome.empty()) {
            // A call that answers GF_NESSUNO gives nothing to bind.
            if (vuoto) throw Errore(chiamata + " has no result to name");
            m_nomi[nome] = v;
        }
        std::string linea = "line " + std::to_string(numero) + ": " + (nome.empty() ? "" : nome + " = ") + chiamata +
                            " -> " + (vuoto ? std::string("done") : Mostra(v)) + m_dopo;
        vplat::Transcript::Get().Event("managed", vplat::Utf8ToWide(linea));
    }

private:
    // The rest of the line from the reading position, cut for a message.
    std::string Resto() const {
        constexpr size_t kMostrati = 40;
        std::string resto = m_testo.substr(m_pos, kMostrati);
        // The rest is cut at 40 characters, with "..." added only when more of the line follows.
        return m_pos + kMostrati < m_testo.size() ? resto + "..." : resto;
    }
    bool Salta() {
        while (m_pos < m_testo.size() && std::isspace(static_cast<unsigned char>(m_testo[m_pos]))) ++m_pos;
        // Always true, so it can sit inside an && chain as in Riga and Guarda.
        return true;
    }
    // Blanks are skipped first, so even a false answer leaves the position at the next non-blank
    // character.
    bool Guarda(char c) { return Salta() && m_pos < m_testo.size() && m_testo[m_pos] == c; }
    void Atteso(char c) {
        if (!Guarda(c)) throw Errore(std::string("expected '") + c + "' at \"" + Resto() + "\"");
        ++m_pos;
    }
    bool Identificatore(std::string* out) {
        Salta();
        size_t i = m_pos;
        if (i >= m_testo.size() || !(std::isalpha(static_cast<unsigned char>(m_testo[i])) || m_testo[i] == '_'))
            return false;
        while (i < m_testo.size() && (std::isalnum(static_cast<unsigned char>(m_testo[i])) || m_testo[i] == '_')) ++i;
        *out = m_testo.substr(m_pos, i - m_pos);
        m_pos = i;
        return true;
    }

    // A call, g[i], or a single value; the text of it for the transcript.
    std::string Espressione(Valore* v, bool* vuoto) {
        size_t inizio = m_pos;
        std::string nome;
        // Only "name.method(" is a call. A lone name, a literal or "g[i]" is read again by
        // Argomento from the start.
        if (Identificatore(&nome) && Guarda('.')) {
            ++m_pos;
            std::string metodo;
            if (!Identificatore(&metodo)) throw Errore("expected a method name after \"" + nome + ".\"");
            Atteso('(');
            std::vector<std::string> testi;
            std::vector<Valore> argomenti = Argomenti(&testi);
            Chiama(nome, metodo, argomenti, testi, v, vuoto);
            return Testo(inizio);
        }
        m_pos = inizio;
        *v = Argomento();
        // An unknown name may stand inside a call as an out argument, but as a whole expression it
        // is an error.
        if (!v->sconosciuto.empty()) throw Errore("unknown name \"" + v->sconosciuto + "\"");
        *vuoto = false;
        return Testo(inizio);
    }
    std::string Testo(size_t inizio) {
        // This trimmed source text is what the transcript and the error messages show.
        std::string t = m_testo.substr(inizio, m_pos - inizio);
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.erase(0, 1);
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
        return t;
    }

    std::vector<Valore> Argomenti(std::vector<std::string>* testi) {
        std::vector<Valore> out;
        // "()" gives no arguments. Otherwise comma-separated values are read up to the closing
        // ')', and each value's trimmed text is kept beside it.
        if (Guarda(')')) {
            ++m_pos;
            return out;
        }
        for (;;) {
            Salta();
            size_t inizio = m_pos;
            out.push_back(Argomento());
            // testi[i] is the key an out argument's result is bound to, so it must be the name
            // exactly as written.
            testi->push_back(Testo(inizio));
            if (Guarda(',')) {
                ++m_pos;
                continue;
            }
            Atteso(')');
            return out;
        }
    }

    // A number in the C locale, whatever the process's: an integer (written
    // without point or exponent) within 64 bits, or a finite real. A number
    // out of range is refused here rather than cast into something else.
    Valore NumeroLetterale() {
        Salta();
        std::string_view resto(m_testo);
        resto.remove_prefix(m_pos);
        // from_chars takes no leading '+', so it is stepped over here; letto still includes it, so
        // the position advances past it.
        size_t segno = !resto.empty() && resto[0] == '+' ? 1 : 0;
        const char* inizio = resto.data() + segno;
        const char* fine = resto.data() + resto.size();
        // Only digits, a sign, a point and an exponent make a number ("inf"
        // and "nan" are names).
        const char* cifre = inizio + (inizio < fine && *inizio == '-' ? 1 : 0);
        // The character after any sign must be a digit or a point, so "-x", "inf" and "nan" are
        // refused here.
        if (cifre == fine || !(std::isdigit(static_cast<unsigned char>(*cifre)) || *cifre == '.'))
            throw Errore("expected a number at \"" + Resto() + "\"");
        double reale = 0;
        // The text is read as a double first to find where the number ends; "1e999", for example,
        // is refused here as out of range.
        auto [dopo, errore] = std::from_chars(inizio, fine, reale);
        std::string letto(resto.data(), static_cast<size_t>(dopo - resto.data()));
        if (errore == std::errc::result_out_of_range) throw Errore("number out of range: " + letto);
        if (errore != std::errc() || dopo == inizio) throw Errore("expected a number at \"" + Resto() + "\"");
        Valore v;
        // Text with a point or an exponent, such as "2.0" or "1e3", becomes a real. "42" is read
        // again as a long long, so "9223372036854775808" passes as a double but fails the second
        // reading and is refused rather than rounded.
        if (letto.find_first_of(".eE") != std::string::npos) {
            if (!std::isfinite(reale)) throw Errore("number out of range: " + letto);
            v.tipo = Valore::Reale;
            v.reale = reale;
        } else {
            long long intero = 0;
            auto [dopoIntero, erroreIntero] = std::from_chars(inizio, fine, intero);
            if (erroreIntero != std::errc() || dopoIntero != dopo) throw Errore("number out of range: " + letto);
            v.tipo = Valore::Intero;
            v.intero = intero;
        }
        m_pos += letto.size();
        return v;
    }
    // An integer of the file that a managed int must hold.
    static bool InIntero(long long v) {
        // The range of int, which an integer must fit before it is passed as a managed int.
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    }
    // Used for a Dato's id and a g[i] position. che names the value in the message, and a real or
    // an integer outside int is refused.
    int Intero(const char* che) {
        Valore v = NumeroLetterale();
        if (v.tipo != Valore::Intero) throw Errore(std::string(che) + " is an integer");
        if (!InIntero(v.intero)) throw Errore(std::string(che) + " out of range: " + std::to_string(v.intero));
        return static_cast<int>(v.intero);
    }

    Valore Argomento() {
        // Values nest only inside a Dato, one deep: a deeper nesting is
        // refused before it can take the stack.
        if (m_profondita >= kProfonditaMassima)
            throw Errore("values nested deeper than " + std::to_string(kProfonditaMassima));
        ++m_profondita;
        // Lowers the depth on every exit from Argomento, including a throw.
        struct Esci {
            int& profondita;
            ~Esci() { --profondita; }
        } esci{m_profondita};
        Salta();
        Valore v;
        if (m_pos >= m_testo.size()) throw Errore("expected a value");
        char c = m_testo[m_pos];
        if (c == '"') {
            ++m_pos;
            v.tipo = Valore::Testo;
            while (m_pos < m_testo.size() && m_testo[m_pos] != '"') {
                // A backslash makes the next character literal, so \" puts a quote in the text;
                // there is no other escape. A text with no closing quote fails at Atteso.
                if (m_testo[m_pos] == '\\' && m_pos + 1 < m_testo.size()) ++m_pos;
                v.testo += m_testo[m_pos++];
            }
            Atteso('"');
            return v;
        }
        if (c == '@') {
            ++m_pos;
            size_t i = m_pos;
            while (i < m_testo.size() && std::isxdigit(static_cast<unsigned char>(m_testo[i]))) ++i;
            if (i == m_pos) throw Errore("expected an entity handle after '@'");
            v.tipo = Valore::Entita;
            v.testo = m_testo.substr(m_pos, i - m_pos);
            m_pos = i;
            return v;
        }
        // A leading sign, point or digit starts a number; NumeroLetterale makes all the checks.
        if (c == '-' || c == '+' || c == '.' || std::isdigit(static_cast<unsigned char>(c))) return NumeroLetterale();
        std::string nome;
        if (!Identificatore(&nome)) throw Errore("cannot read \"" + Resto() + "\"");
        if (nome == "true" || nome == "false") {
            v.tipo = Valore::Bool;
            v.intero = nome == "true";
            return v;
        }
        // null is a default Valore: tipo Nullo and handle 0.
        if (nome == "null") return v;
        if (nome == "Point") {
            Atteso('(');
            v.tipo = Valore::Punto;
            for (int i = 0; i < 3; ++i) {
                Valore coordinata = NumeroLetterale();
                // Each coordinate must be an integer or real literal, not a name.
                v.punto[i] = coordinata.tipo == Valore::Intero ? static_cast<double>(coordinata.intero)
                                                               : coordinata.reale;
                if (i < 2) Atteso(',');
            }
            Atteso(')');
            return v;
        }
        if (nome == "Dato") {
            Atteso('(');
            v.tipo = Valore::Dato;
            if (Guarda(')')) {
                ++m_pos;
                return v;
            }
            v.id = Intero("a Dato's id");
            Atteso(',');
            Valore valore = Argomento();
            // Only a scalar, a text or a point may sit inside a Dato. A bound name holding such a
            // value passes too, since Argomento returns its stored Valore.
            if (valore.tipo == Valore::Nullo || valore.tipo == Valore::Dato || valore.tipo == Valore::Oggetto ||
                valore.tipo == Valore::Entita)
                throw Errore("a Dato holds an integer, a real, true, false, a text or a Point");
            if (valore.tipo == Valore::Intero && !InIntero(valore.intero))
                throw Errore("a Dato's integer out of range: " + std::to_string(valore.intero));
            v.tipoDato = valore.tipo;
            v.intero = valore.intero;
            v.reale = valore.reale;
            v.testo = valore.testo;
            std::copy(valore.punto, valore.punto + 3, v.punto);
            Atteso(')');
            return v;
        }
        auto trovato = m_nomi.find(nome);
        if (trovato == m_nomi.end()) {
            // g[i] needs a bound name. A bare unknown name is returned marked, so that an out
            // argument can bind it.
            if (Guarda('[')) throw Errore("unknown name \"" + nome + "\"");
            v.sconosciuto = nome;
            return v;
        }
        if (Guarda('[')) {
            ++m_pos;
            // "g[2]" becomes a call of Member on g with the integer 2, which must answer a
            // non-null object. A real position or one outside int is refused by Intero.
            int posizione = Intero("a position");
            Atteso(']');
            Valore indice;
            indice.tipo = Valore::Intero;
            indice.intero = posizione;
            bool vuoto = false;
            Chiama(nome, "Member", {indice}, {std::to_string(indice.intero)}, &v, &vuoto);
            if (v.tipo != Valore::Oggetto || v.maniglia == 0)
                throw Errore(nome + " has no member at position " + std::to_string(indice.intero));
            return v;
        }
        return trovato->second;
    }

    // The method a name's object answers to: its class's, then a group's,
    // then any object's.
    const GfMetodo* Trova(const std::string& bersaglio, const std::string& metodo, GfManiglia* se) {
        auto n = m_nomi.find(bersaglio);
        if (n == m_nomi.end()) {
            // An unbound name is taken as a class, and only a method needing no object may be
            // called on it.
            const GfMetodo* m = m_modulo.cerca((bersaglio + "." + metodo).c_str());
            if (!m) throw Errore("unknown method " + bersaglio + "." + metodo);
            if (m->istanza) throw Errore(bersaglio + "." + metodo + " needs an object: \"" + bersaglio + "\" is no name");
            return m;
        }
        if (n->second.tipo != Valore::Oggetto) throw Errore("\"" + bersaglio + "\" is no object");
        *se = n->second.maniglia;
        if (*se == 0) throw Errore("\"" + bersaglio + "\" is null");
        char classe[64] = "";
        int esito = m_modulo.classe(*se, classe, sizeof classe, nullptr);
        if (esito != GF_OK) throw Errore("\"" + bersaglio + "\": " + NomeEsito(esito));
        // Looks up "<class>.method" first, then "IQvObjectMgd.method"; the IGroup entry is tried
        // only when the class is IGroup. A lookup that finds a method needing no object is passed
        // over.
        for (std::string c : {std::string(classe), std::string("IGroup"), std::string("IQvObjectMgd")}) {
            if (c == "IGroup" && std::string(classe) != "IGroup") continue;
            if (const GfMetodo* m = m_modulo.cerca((c + "." + metodo).c_str()); m && m->istanza) return m;
        }
        throw Errore(std::string("unknown method ") + classe + "." + metodo);
    }

    void Chiama(const std::string& bersaglio, const std::string& metodo, std::vector<Valore> argomenti,
                const std::vector<std::string>& testi, Valore* risultato, bool* vuoto) {
        GfManiglia se = 0;
        const GfMetodo* m = Trova(bersaglio, metodo, &se);
        // The count must match exactly, and a mismatch is refused before anything is converted.
        if (static_cast<int>(argomenti.size()) != m->numeroArgomenti)
            throw Errore(std::string(m->nome) + " takes " + std::to_string(m->numeroArgomenti) + " arguments, not " +
                         std::to_string(argomenti.size()));
        // A method that needs an object gets its handle in slot 0, so argument i goes to c[primo +
        // i].
        std::vector<GfValore> c(argomenti.size() + (m->istanza ? 1 : 0));
        std::vector<std::vector<char>> buffer(c.size());
        size_t primo = 0;
        if (m->istanza) {
            c[0].tipo = GF_OGGETTO;
            c[0].intero = static_cast<long long>(se);
            primo = 1;
        }
        for (size_t i = 0; i < argomenti.size(); ++i) {
            GfValore& g = c[primo + i];
            // An integer for an int parameter is checked for range here, because Converti copies
            // the long long as it is.
            if (m->tipiArgomenti[i] == GF_INTERO && argomenti[i].tipo == Valore::Intero && !InIntero(argomenti[i].intero))
                throw Errore("argument " + std::to_string(i + 1) + " of " + m->nome + " is out of range: " + testi[i]);
            if (!Converti(argomenti[i], m->tipiArgomenti[i], testi[i], &g))
                throw Errore("argument " + std::to_string(i + 1) + " of " + m->nome + " must be " +
                             NomeTipo(m->tipiArgomenti[i]) + ", not " + testi[i]);
            // Each array argument gets its own 64 KiB buffer for the text the call writes back.
            if (g.tipo == GF_ARRAY) {
                buffer[primo + i].resize(1 << 16);
                g.buffer = buffer[primo + i].data();
                g.capacita = buffer[primo + i].size();
            }
        }
        std::vector<char> testo(1 << 16);
        GfValore r{};
        r.buffer = testo.data();
        r.capacita = testo.size();
        int esito = m->funzione(c.data(), static_cast<int>(c.size()), &r);
        if (esito == GF_ERR_BUFFER) {
            // Only reading methods give texts: asked again with room enough.
            testo.resize(std::max(testo.size(), r.necessario));
            r.buffer = testo.data();
            r.capacita = testo.size();
            for (size_t i = 0; i < c.size(); ++i) {
                if (c[i].tipo != GF_ARRAY) continue;
                buffer[i].resize(std::max(buffer[i].size(), c[i].necessario));
                c[i].buffer = buffer[i].data();
                c[i].capacita = buffer[i].size();
            }
            // A second GF_ERR_BUFFER is not retried and fails the line like any other code.
            esito = m->funzione(c.data(), static_cast<int>(c.size()), &r);
        }
        if (esito != GF_OK) throw Errore(std::string(m->nome) + " answered " + std::to_string(esito) + " (" +
                                         NomeEsito(esito) + ")");
        // What the call wrote back into its arguments.
        for (size_t i = 0; i < argomenti.size(); ++i) {
            const GfValore& g = c[primo + i];
            Valore scritto;
            // Only reals by reference, out points and arrays carry a value back; other arguments
            // are skipped.
            if (g.tipo == GF_RIF_REALE) {
                scritto.tipo = Valore::Reale;
                scritto.reale = g.reale;
            } else if (g.tipo == GF_OUT_PUNTO) {
                scritto.tipo = Valore::Punto;
                std::copy(g.punto, g.punto + 3, scritto.punto);
            } else if (g.tipo == GF_ARRAY) {
                scritto.tipo = Valore::Testo;
                scritto.testo = g.buffer;
            } else {
                continue;
            }
            // An out point or array always binds its name. A real by reference rebinds only a name
            // already bound, so a literal such as 2.5 passed there is shown but bound to nothing.
            if (m_nomi.count(testi[i]) || g.tipo != GF_RIF_REALE) m_nomi[testi[i]] = scritto;
            m_dopo += "; " + testi[i] + " = " + Mostra(scritto);
        }
        *vuoto = r.tipo == GF_NESSUNO;
        *risultato = Risultato(r);
        // A Rotatoria3D from a method needing no object is kept for liberaPtr, with the name that
        // bound it or "Method()". Any other non-null handle from such a method is kept for
        // release. Handles from object methods, g[i] included, are not tracked.
        if (!m->istanza && risultato->classe == "Rotatoria3D")
            m_rotatorie.emplace_back(risultato->maniglia, m_nome.empty() ? std::string(m->nome) + "()" : m_nome);
        else if (!m->istanza && risultato->maniglia)
            m_soli.push_back(risultato->maniglia);
    }

    bool Converti(const Valore& v, int tipo, const std::string& testo, GfValore* g) {
        g->tipo = tipo;
        // An unbound name is an error only for parameters that write no result back.
        if (!v.sconosciuto.empty() && tipo != GF_OUT_PUNTO && tipo != GF_ARRAY)
            throw Errore("unknown name \"" + v.sconosciuto + "\"");
        switch (tipo) {
            // Each case fills the GfValore field first, then answers whether the value's kind
            // fits. A false answer makes Chiama name the wanted kind through NomeTipo.
            case GF_INTERO: g->intero = v.intero; return v.tipo == Valore::Intero;
            case GF_BOOL: g->intero = v.intero; return v.tipo == Valore::Bool;
            case GF_REALE:
            case GF_RIF_REALE:
                // An integer is accepted for a real, so 3 is passed as 3.0.
                g->reale = v.tipo == Valore::Intero ? static_cast<double>(v.intero) : v.reale;
                return v.tipo == Valore::Reale || v.tipo == Valore::Intero;
            // This points into the Valore's string, which stays alive until the call returns
            // because Chiama takes argomenti by value.
            case GF_TESTO: g->testo = v.testo.c_str(); return v.tipo == Valore::Testo;
            case GF_ENTITA: g->testo = v.testo.c_str(); return v.tipo == Valore::Entita;
            case GF_PUNTO: std::copy(v.punto, v.punto + 3, g->punto); return v.tipo == Valore::Punto;
            case GF_DATO: {
                // Indexed by the Valore kind, whose first six members are Nullo, Intero, Reale,
                // Bool, Testo and Punto in this order; any later kind maps to GF_NESSUNO.
                static const int tipi[] = {GF_NESSUNO, GF_INTERO, GF_REALE, GF_BOOL, GF_TESTO, GF_PUNTO};
                g->id = v.id;
                g->tipoDato = v.tipoDato <= Valore::Punto ? tipi[v.tipoDato] : GF_NESSUNO;
                g->intero = v.intero;
                g->reale = v.reale;
                g->testo = v.testo.c_str();
                std::copy(v.punto, v.punto + 3, g->punto);
                return v.tipo == Valore::Dato;
            }
            case GF_OGGETTO:
                g->intero = static_cast<long long>(v.maniglia);
                // Accepts null, passed as handle 0, or any object.
                return v.tipo == Valore::Nullo || v.tipo == Valore::Oggetto;
            case GF_MEMBRO:
                g->intero = static_cast<long long>(v.maniglia);
                return v.tipo == Valore::Nullo || (v.tipo == Valore::Oggetto && v.membro);
            // Out arguments go to a name.
            case GF_OUT_PUNTO:
            // The argument text must be a plain name other than null, true or false; it may be
            // bound already or not.
            case GF_ARRAY: return IsNome(testo);
            default: return false;
        }
    }
    static bool IsNome(const std::string& t) {
        if (t.empty() || !(std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_')) return false;
        for (char c : t)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
        return t != "null" && t != "true" && t != "false";
    }

    Valore Risultato(const GfValore& r) {
        Valore v;
        switch (r.tipo) {
            case GF_INTERO: v.tipo = Valore::Intero; v.intero = r.intero; break;
            case GF_REALE: v.tipo = Valore::Reale; v.reale = r.reale; break;
            case GF_TESTO:
            case GF_ARRAY:
            // Texts are copied out of the host buffer before Chiama's buffer goes away.
            case GF_LISTA: v.tipo = Valore::Testo; v.testo = r.buffer; break;
            case GF_DATO: {
                v.tipo = Valore::Dato;
                v.id = r.id;
                switch (r.tipoDato) {
                    case GF_INTERO: v.tipoDato = Valore::Intero; break;
                    case GF_REALE: v.tipoDato = Valore::Reale; break;
                    case GF_BOOL: v.tipoDato = Valore::Bool; break;
                    // Only a text Dato reads the buffer; other kinds take intero, reale and punto
                    // as given.
                    case GF_TESTO: v.tipoDato = Valore::Testo; v.testo = r.buffer; break;
                    case GF_PUNTO: v.tipoDato = Valore::Punto; break;
                    default: v.tipoDato = Valore::Nullo; break;
                }
                v.intero = r.intero;
                v.reale = r.reale;
                std::copy(r.punto, r.punto + 3, v.punto);
                break;
            }
            case GF_OGGETTO:
            case GF_MEMBRO: {
                v.maniglia = static_cast<GfManiglia>(r.intero);
                // A null handle stays Nullo, so it shows as null and Chiama does not track it.
                if (v.maniglia == 0) break;
                v.tipo = Valore::Oggetto;
                v.membro = r.tipo == GF_MEMBRO;
                char classe[64] = "";
                m_modulo.classe(v.maniglia, classe, sizeof classe, nullptr);
                v.classe = classe;
                break;
            }
            default: break;
        }
        return v;
    }

    static constexpr int kProfonditaMassima = 8;
    const Modulo& m_modulo;
    int m_profondita = 0;  // values being read, one inside the other
    std::map<std::string, Valore> m_nomi;
    std::string m_testo;
    size_t m_pos = 0;
    int m_numero = 0;
    std::string m_dopo;
    std::string m_nome;  // the name the line binds
    std::vector<std::pair<GfManiglia, std::string>> m_rotatorie;
    std::vector<GfManiglia> m_soli;  // lone objects the file made
};

}  // namespace

bool ManagedCalls::Run(const std::string& file, std::string* reason) {
    std::string testo;
    // ReadTextFile fills reason, and the prefix tells which option gave the file.
    if (!vplat::ReadTextFile(file, "the file of calls", &testo, reason)) {
        *reason = "--managed: " + *reason;
        return false;
    }
    // GetModuleHandleW only finds a module already in the process, so Gyroform.dll must have been
    // loaded before this; nothing is loaded here.
    HMODULE gyroform = GetModuleHandleW(L"Gyroform.dll");
    Modulo modulo;
    if (gyroform) {
        modulo.cerca = reinterpret_cast<decltype(modulo.cerca)>(GetProcAddress(gyroform, "Gyroform_CercaMetodo"));
        modulo.classe = reinterpret_cast<decltype(modulo.classe)>(GetProcAddress(gyroform, "Gyroform_Classe"));
        modulo.rilascia = reinterpret_cast<decltype(modulo.rilascia)>(GetProcAddress(gyroform, "Gyroform_Rilascia"));
    }
    if (!modulo.cerca || !modulo.classe || !modulo.rilascia) {
        *reason = "--managed " + file + ": the managed calls need Gyroform.dll (--load Gyroform.dll)";
        return false;
    }
    Esecutore esecutore(modulo);
    // A UTF-8 byte order mark at the start is dropped, so the first line parses.
    if (testo.compare(0, 3, "\xEF\xBB\xBF") == 0) testo.erase(0, 3);
    // Lines end at LF, CR LF or a lone CR (old Mac text).
    int numero = 0;
    for (size_t inizio = 0; inizio < testo.size();) {
        size_t fine = testo.find_first_of("\r\n", inizio);
        if (fine == std::string::npos) fine = testo.size();
        std::string riga = testo.substr(inizio, fine - inizio);
        // For "a\r\nb\rc" this gives lines a, b and c, numbered 1 to 3. After the last line inizio
        // goes past the size of the text and the loop ends.
        inizio = fine + (testo.compare(fine, 2, "\r\n") == 0 ? 2 : 1);
        ++numero;
        size_t primo = riga.find_first_not_of(" \t");
        // Blank lines and lines whose first non-blank character is '#' are skipped but still
        // counted, so the numbers match the file.
        if (primo == std::string::npos || riga[primo] == '#') continue;
        try {
            esecutore.Riga(riga, numero);
        } catch (const Errore& e) {
            *reason = "managed calls " + file + " line " + std::to_string(numero) + ": " + e.what();
            // Handles made before the failed line are freed too, and no later line runs.
            esecutore.Chiudi();
            return false;
        }
    }
    // After a clean run, every handle still held is freed here.
    esecutore.Chiudi();
    return true;
}
