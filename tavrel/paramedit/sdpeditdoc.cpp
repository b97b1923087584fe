/*
 * Registers the document class with wxWidgets' run-time class system, derived from the parameter
 * document.
 */
#include "sdpeditdoc.h"

wxIMPLEMENT_DYNAMIC_CLASS(CSdpEditDoc, CPrmEditDoc);
