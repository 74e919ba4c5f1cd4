#include "Regras.h"

// Paraná: ten digits, two check digits by modulus 11.
namespace inscricao {

int regraPR(std::string_view numero)
{
    if (numero.size() != 10)
        return Invalida;
    const int primeiro = modulo11(somaPonderada(numero, {3, 2, 7, 6, 5, 4, 3, 2}));
    const int segundo = modulo11(somaPonderada(numero, {4, 3, 2, 7, 6, 5, 4, 3}) + primeiro * 2);
    return resposta(digito(numero, 8) == primeiro && digito(numero, 9) == segundo);
}

} // namespace inscricao
