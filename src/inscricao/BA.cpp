#include "Regras.h"

#include <string>

// Bahia: eight or nine digits ending in two check digits, the last one computed first. The first digit
// (second for nine digits) chooses modulus 10 (0-5, 8) or modulus 11 (6, 7, 9).
namespace inscricao {

int regraBA(std::string_view numero)
{
    if (numero.size() != 8 && numero.size() != 9)
        return Invalida;
    const std::size_t base = numero.size() - 2;
    const char escolha = numero.size() == 8 ? numero[0] : numero[1];
    const bool modulo10 = std::string_view("0123458").find(escolha) != std::string_view::npos;
    auto calcula = [modulo10](int soma) {
        if (!modulo10)
            return modulo11(soma);
        return soma % 10 == 0 ? 0 : 10 - soma % 10;
    };
    const int segundo = calcula(somaDecrescente(numero, static_cast<int>(base) + 1));
    const std::string comSegundo = std::string(numero.substr(0, base)) + char('0' + segundo);
    const int primeiro = calcula(somaDecrescente(comSegundo, static_cast<int>(base) + 2));
    return resposta(digito(numero, base) == primeiro && digito(numero, base + 1) == segundo);
}

} // namespace inscricao
