#include "controls_ui/criptografa_componente.h"
