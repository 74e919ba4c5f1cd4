#include "Regras.h"

#include <string>

// Tocantins: the current nine-digit number, or the former eleven-digit one whose 3rd and 4th digits
// (the kind of company: 01, 02, 03 or 99) stay out of the sum.
namespace inscricao {

int regraTO(std::string_view numero)
{
    if (numero.size() == 9)
        return noveDigitosModulo11(numero);
    if (numero.size() != 11 || !comecaCom(numero.substr(2), {"01", "02", "03", "99"}))
        return Invalida;
    return noveDigitosModulo11(std::string(numero.substr(0, 2)) + std::string(numero.substr(4)));
}

} // namespace inscricao
