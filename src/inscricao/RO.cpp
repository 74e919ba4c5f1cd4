#include "Regras.h"

// Rondônia: the current fourteen-digit number, or the former nine-digit one whose first three digits
// (the municipality) stay out of the sum. A result of 10 or 11 gives 0 or 1.
namespace inscricao {

int regraRO(std::string_view numero)
{
    int soma = 0;
    if (numero.size() == 14)
        soma = somaPonderada(numero, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    else if (numero.size() == 9)
        soma = somaPonderada(numero.substr(3), {6, 5, 4, 3, 2});
    else
        return Invalida;
    int esperado = 11 - soma % 11;
    if (esperado > 9)
        esperado -= 10;
    return resposta(digito(numero, numero.size() - 1) == esperado);
}

} // namespace inscricao
