#include "Regras.h"

#include <string>

// Goiás: nine digits, weights 9..2; a remainder of 1 gives the digit 1 only inside one range of numbers.
namespace inscricao {

int regraGO(std::string_view numero)
{
    if (numero.size() != 9 || !comecaCom(numero, {"10", "11", "15", "2"}))
        return Invalida;
    const long base = std::stol(std::string(numero.substr(0, 8)));
    const int informado = digito(numero, 8);
    // The one number registered before the rule was fixed accepts either digit.
    if (base == 11094402)
        return resposta(informado == 0 || informado == 1);
    const int resto = somaDecrescente(numero, 9) % 11;
    int esperado = 11 - resto;
    if (resto == 0)
        esperado = 0;
    else if (resto == 1)
        esperado = base >= 10103105 && base <= 10119997 ? 1 : 0;
    return resposta(informado == esperado);
}

} // namespace inscricao
