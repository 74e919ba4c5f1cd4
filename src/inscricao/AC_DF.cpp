#include "Regras.h"

// Acre and the Federal District: thirteen digits, two check digits by modulus 11.
namespace inscricao {

static int trezeDigitos(std::string_view numero, std::string_view prefixo)
{
    if (numero.size() != 13 || !numero.starts_with(prefixo))
        return Invalida;
    const int primeiro = modulo11(somaPonderada(numero, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    const int segundo = modulo11(somaPonderada(numero, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3}) + primeiro * 2);
    return resposta(digito(numero, 11) == primeiro && digito(numero, 12) == segundo);
}

int regraAC(std::string_view numero)
{
    return trezeDigitos(numero, "01");
}
int regraDF(std::string_view numero)
{
    return trezeDigitos(numero, "07");
}

} // namespace inscricao
