// The authority simulator and test certificates of the fiscal services tests, built into this
// binary too: the NFC-e issue is tested end to end against them.
#include "tests/fiscal_services/certificadosteste.cpp"
#include "tests/fiscal_services/simulador.cpp"
