#include "Regras.h"

// São Paulo: twelve digits with check digits in the 9th and 12th places; a rural producer's number is
// "P" and twelve digits with the check digit in the 9th. Each digit is the last digit of the remainder.
namespace inscricao {

static int primeiroDigito(std::string_view numero)
{
    return somaPonderada(numero, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10;
}

int regraSP(std::string_view numero)
{
    if (numero.size() == 13 && numero[0] == 'P') {
        const std::string_view digitos = numero.substr(1);
        return resposta(digito(digitos, 8) == primeiroDigito(digitos));
    }
    if (numero.size() != 12 || numero[0] == 'P')
        return Invalida;
    const int segundo = somaPonderada(numero, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10;
    return resposta(digito(numero, 8) == primeiroDigito(numero) && digito(numero, 11) == segundo);
}

} // namespace inscricao
