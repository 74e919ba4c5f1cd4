#include "Regras.h"

// The states whose number is eight digits and one check digit by the plain modulus-11 rule, some of
// them with a fixed prefix.
namespace inscricao {

int noveDigitosModulo11(std::string_view numero, std::initializer_list<std::string_view> prefixos)
{
    if (numero.size() != 9 || (prefixos.size() > 0 && !comecaCom(numero, prefixos)))
        return Invalida;
    return resposta(digito(numero, 8) == modulo11(somaDecrescente(numero, 9)));
}

int regraModulo11(std::string_view numero)
{
    return noveDigitosModulo11(numero);
}

int regraMA(std::string_view numero)
{
    return noveDigitosModulo11(numero, {"12"});
}

// Mato Grosso do Sul numbers its newer registrations from 50.
int regraMS(std::string_view numero)
{
    return noveDigitosModulo11(numero, {"28", "50"});
}

int regraPA(std::string_view numero)
{
    return noveDigitosModulo11(numero, {"15"});
}

} // namespace inscricao
