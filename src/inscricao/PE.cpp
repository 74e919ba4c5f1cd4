#include "Regras.h"

// Pernambuco: the current nine-digit number with two check digits, or the former fourteen-digit one.
namespace inscricao {

int regraPE(std::string_view numero)
{
    if (numero.size() == 9) {
        const int primeiro = modulo11(somaDecrescente(numero, 8));
        const int segundo = modulo11(somaDecrescente(numero, 9));
        return resposta(digito(numero, 7) == primeiro && digito(numero, 8) == segundo);
    }
    if (numero.size() == 14) {
        int esperado = 11 - somaPonderada(numero, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
        if (esperado > 9)
            esperado -= 10;
        return resposta(digito(numero, 13) == esperado);
    }
    return Invalida;
}

} // namespace inscricao
