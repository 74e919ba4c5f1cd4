#include "Regras.h"

// Rio Grande do Sul: ten digits (municipality and sequence), weights 2, 9..2.
namespace inscricao {

int regraRS(std::string_view numero)
{
    if (numero.size() != 10)
        return Invalida;
    return resposta(digito(numero, 9) == modulo11(somaPonderada(numero, {2, 9, 8, 7, 6, 5, 4, 3, 2})));
}

} // namespace inscricao
