// The check of a lane set's values that the lane dialog makes on OK and the
// leg builder before it draws: a width that is no number, a length that is no
// number or comes out negative, a stretch between two of a lane's records
// shorter than nothing. Both refuse the same values in the same words.
#pragma once

#include <optional>

#include <afx.h>

class CLanePars;

// The first value of the set the lanes cannot be laid out with.
struct ValoreCorsiaNonValido {
    enum Corsia { kImmissione, kUscita, kSvoltaSx };
    Corsia corsia = kImmissione;
    // The value's code, or the stretch between two records ("IAccLae - IImmLie").
    const wchar_t* nome = L"";
    double valore = 0;
    CString testoValore;  // the value as the line shows it
    // The inputs to change; null for a width, which is checked as a number only.
    const wchar_t* ingressi = nullptr;
};

// The first value that is not valid among those of the lanes switched on, or,
// with tutte, of all three lanes (the lane dialog sets the values of each,
// whichever is on); the lengths must already be computed. Lane by lane, its
// widths and lengths in record order; then the stretches between records.
std::optional<ValoreCorsiaNonValido> PrimoValoreCorsiaNonValido(const CLanePars& corsie, bool tutte);

// The lane's name as the texts use it: "corsia di immissione" ...
const wchar_t* NomeCorsia(ValoreCorsiaNonValido::Corsia corsia);

// The sentence naming the lane, the value and the inputs to change, already
// translated ("Con questi valori la corsia di uscita risulta di lunghezza
// negativa (UManLmu = -20.000): modificare UManLmu." ...), without the
// log's dash and line end.
CString TestoValoreCorsiaNonValido(const ValoreCorsiaNonValido& v);
