# Two folders that each allow the other.
set(OSR_LAYERS alpha beta)
set(OSR_USES_alpha beta)
set(OSR_USES_beta alpha)
