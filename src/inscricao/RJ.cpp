#include "Regras.h"

// Rio de Janeiro: eight digits, weights 2, 7, 6, 5, 4, 3, 2.
namespace inscricao {

int regraRJ(std::string_view numero)
{
    if (numero.size() != 8)
        return Invalida;
    return resposta(digito(numero, 7) == modulo11(somaPonderada(numero, {2, 7, 6, 5, 4, 3, 2})));
}

} // namespace inscricao
