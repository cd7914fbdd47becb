# The layering of the game's folders, lowest first: each folder lists the
# folders it may include (and link) besides itself and the engine. The list
# must stay free of cycles; the include check and the libraries both read it.
set(OSR_LAYERS storage host economy board level dialogs map app)
set(OSR_USES_storage)
set(OSR_USES_host)
set(OSR_USES_economy storage)
set(OSR_USES_board storage economy host)
set(OSR_USES_level board storage economy host)
set(OSR_USES_map dialogs level board storage economy host)
set(OSR_USES_dialogs level board storage economy host)
set(OSR_USES_app map dialogs level board storage economy host)
