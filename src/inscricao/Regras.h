#pragma once

#include <initializer_list>
#include <string_view>

// Check-digit rules of the state tax ids (inscrição estadual). Each rule receives the number without
// its mask and answers one of the Resultado values.
namespace inscricao {

enum Resultado : int
{
    Valida = 0,
    Invalida = 1,
    DadosIncorretos = 2,
};

inline int digito(std::string_view numero, std::size_t posicao)
{
    return numero[posicao] - '0';
}
inline int resposta(bool valida)
{
    return valida ? Valida : Invalida;
}
bool comecaCom(std::string_view numero, std::initializer_list<std::string_view> prefixos);

// Sum of the digits from the start of numero, each times the weight at its position.
int somaPonderada(std::string_view numero, std::initializer_list<int> pesos);
// Sum of the digits from the start of numero with the weights primeiro, primeiro - 1, ..., 2.
int somaDecrescente(std::string_view numero, int primeiro);
// 11 less the remainder of soma by 11; remainders 0 and 1 give 0.
int modulo11(int soma);
// The plain rule of several states: nine digits, weights 9..2 on the first eight, modulo11.
int noveDigitosModulo11(std::string_view numero, std::initializer_list<std::string_view> prefixos = {});
// The same rule with no prefix: AM, CE, ES, PB, PI, SC and SE.
int regraModulo11(std::string_view numero);
int regraMA(std::string_view numero);
int regraMS(std::string_view numero);
int regraPA(std::string_view numero);

int regraAC(std::string_view numero);
int regraAL(std::string_view numero);
int regraAP(std::string_view numero);
int regraBA(std::string_view numero);
int regraDF(std::string_view numero);
int regraGO(std::string_view numero);
int regraMG(std::string_view numero);
int regraMT(std::string_view numero);
int regraPE(std::string_view numero);
int regraPR(std::string_view numero);
int regraRJ(std::string_view numero);
int regraRN(std::string_view numero);
int regraRO(std::string_view numero);
int regraRR(std::string_view numero);
int regraRS(std::string_view numero);
int regraSP(std::string_view numero);
int regraTO(std::string_view numero);

} // namespace inscricao
