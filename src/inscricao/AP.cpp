#include "Regras.h"

#include <string>

// Amapá: nine digits from 03; the range of the number sets an addend and the digit for a result of 11.
namespace inscricao {

int regraAP(std::string_view numero)
{
    if (numero.size() != 9 || !numero.starts_with("03"))
        return Invalida;
    const long base = std::stol(std::string(numero.substr(0, 8)));
    int parcela = 0;
    int seOnze = 0;
    if (base >= 3000001 && base <= 3017000) {
        parcela = 5;
    } else if (base >= 3017001 && base <= 3019022) {
        parcela = 9;
        seOnze = 1;
    }
    int esperado = 11 - (parcela + somaDecrescente(numero, 9)) % 11;
    if (esperado == 10)
        esperado = 0;
    else if (esperado == 11)
        esperado = seOnze;
    return resposta(digito(numero, 8) == esperado);
}

} // namespace inscricao
