#include "Regras.h"

// Roraima: nine digits from 24, weights 1..8, modulus 9.
namespace inscricao {

int regraRR(std::string_view numero)
{
    if (numero.size() != 9 || !numero.starts_with("24"))
        return Invalida;
    return resposta(digito(numero, 8) == somaPonderada(numero, {1, 2, 3, 4, 5, 6, 7, 8}) % 9);
}

} // namespace inscricao
