#include "Regras.h"

#include <string>

// Minas Gerais: thirteen digits (municipality, sequence, order, two check digits). The first check
// digit sums the digits of the products of weights 1, 2, 1, 2, ... over the number with a 0 inserted
// after the municipality; the second is modulus 11.
namespace inscricao {

int regraMG(std::string_view numero)
{
    if (numero.size() != 13)
        return Invalida;
    const std::string comZero = std::string(numero.substr(0, 3)) + '0' + std::string(numero.substr(3, 8));
    int soma = 0;
    for (std::size_t i = 0; i < comZero.size(); ++i) {
        const int produto = digito(comZero, i) * (i % 2 == 0 ? 1 : 2);
        soma += produto / 10 + produto % 10;
    }
    const int primeiro = (10 - soma % 10) % 10;
    const int segundo = modulo11(somaPonderada(numero, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return resposta(digito(numero, 11) == primeiro && digito(numero, 12) == segundo);
}

} // namespace inscricao
