/*
 * Shared helpers for the model's objects: they show messages, translate text and free objects
 * through whichever constructor is available. They also convert between vertex and bulge arrays
 * and datipoli linked lists, and trim text to the UTF-8 byte limit of extended data. Values are
 * admitted only when finite and within kValoreMassimo, checked recursively through nested arrays.
 */
#include "GyroformUtil.h"

#include <cmath>

#include <windows.h>

#include "GyroformCodici.h"
#include "IQvObject.h"
#include "GyroformConstructor.h"
#include "TranslatorBinding.h"

namespace gyroform {

void Messaggio(const CString& testo) { MessageBoxW(nullptr, testo, TITOLO_MESSAGGI, MB_OK); }

CString Traduci(const wchar_t* testo) { return CString(TranslateText(testo)); }

void Libera(IQvObject* oggetto) {
    if (!oggetto) return;
    // The module's constructor wins when present; without it, the model's own types are deleted
    // directly and any other object goes to the suite's constructor.
    if (GyroformConstructor* c = GyroformMain::getConstructor()) {
        c->Libera(&oggetto);
        return;
    }
    if (GyroformConstructor::IsTipoGyroform(oggetto->GetTipo())) {
        delete oggetto;
        return;
    }
    QvEngineeringConstructor::Libera(&oggetto, 1);
}

datipoli* PolilineaDaArray(const CADDatoArray& vertici, const CADDatoArray& bulge, datipoli** ultimo) {
    datipoli* testa = nullptr;
    datipoli* coda = nullptr;
    for (int i = 0; i < vertici.GetCount(); ++i) {
        // A skipped non-point entry still uses its index, so bulge[i] stays paired with
        // vertici[i]; a missing bulge counts as 0.
        if (vertici[i].GetTipo() != CADDatoArray::Punto) continue;
        ads_point p;
        vertici[i].GetPunto(p);
        double b = i < bulge.GetCount() ? bulge[i].GetDouble() : 0.0;
        // On the first failed append the list built so far is returned, with *ultimo at its last
        // node.
        if (!AggpuntoDATIPOLI(p, b, &testa, &coda)) break;
    }
    if (ultimo) *ultimo = coda;
    return testa;
}

CDato DatoLetto(const IQvObject& oggetto, int id, bool* ok) {
    CDato dato;
    int letto = oggetto.LeggiDato(id, dato);
    if (ok) *ok = letto != 0;
    return dato;
}

datipoli* UltimoNodo(datipoli* lista) {
    while (lista && lista->next) lista = lista->next;
    return lista;
}

double Lunghezza(const datipoli* lista) {
    if (!lista) return 0.0;
    const datipoli* ultimo = lista;
    while (ultimo->next) ultimo = ultimo->next;
    // The length comes from the chainage difference between the last and first node, so a single
    // node gives 0.
    return ultimo->prog - lista->prog;
}

void ArrayDaPolilinea(const datipoli* lista, CADDatoArray& vertici, CADDatoArray& bulge) {
    int i = 0;
    for (const datipoli* d = lista; d; d = d->next, ++i) {
        vertici.Add(i, d->x, d->y, d->z);
        bulge.Add(i, d->bulge);
    }
}

namespace {
// Bytes per 16-bit code unit: under 0x80 takes 1, under 0x800 takes 2, and any other unit takes 3.
int ByteUtf8(unsigned long c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : (c < 0x10000 || c > 0x10FFFF) ? 3 : 4; }
}  // namespace

CString TestoDatiEstesi(const CString& testo) {
    int byte = 0;
    for (int i = 0; i < testo.GetLength(); ++i) {
        byte += ByteUtf8(static_cast<unsigned long>(testo[i]));
        // The character that crosses the limit is excluded: 254 ASCII characters followed by "é"
        // make 256 bytes, so Left(254) is returned.
        if (byte > kByteTestoDatiEstesi) return testo.Left(i);
    }
    return testo;
}

bool TestoIntero(const CString& testo) { return TestoDatiEstesi(testo).GetLength() == testo.GetLength(); }

bool StessoNome(const CString& a, const CString& b) { return a == b || TestoDatiEstesi(a) == TestoDatiEstesi(b); }

bool ValoreAmmesso(double v) { return std::isfinite(v) && std::fabs(v) <= kValoreMassimo; }

namespace {
bool PuntoAmmesso(const double p[3]) { return ValoreAmmesso(p[0]) && ValoreAmmesso(p[1]) && ValoreAmmesso(p[2]); }
}  // namespace

bool DatoAmmesso(const CDato& dato) {
    switch (dato.GetTipo()) {
        case CDato::Reale:
        // NaN and infinities fail, and 1e7 itself is still admitted.
        case CDato::Angolo: return ValoreAmmesso(dato.GetDouble());
        case CDato::Punto: {
            double p[3];
            dato.GetPunto(p);
            return PuntoAmmesso(p);
        }
        default: return true;
    }
}

bool ValoriAmmessi(const CADDatoArray& dati) {
    for (int i = 0; i < dati.GetCount(); ++i) {
        const CADDatoArray::CADDato& d = dati[i];
        switch (d.GetTipo()) {
            case CADDatoArray::Reale:
                if (!ValoreAmmesso(d.GetDouble())) return false;
                break;
            case CADDatoArray::Punto: {
                double p[3];
                d.GetPunto(p);
                if (!PuntoAmmesso(p)) return false;
                break;
            }
            case CADDatoArray::Array:
                // A nested array that is null passes the check.
                if (d.GetArray() && !ValoriAmmessi(*d.GetArray())) return false;
                break;
            default: break;
        }
    }
    return true;
}

}  // namespace gyroform
