/*
 * Holds the one TControleAcesso instance the whole program shares.
 */
#include "U_Acesso.h"

TControleAcesso ControleAcesso;
