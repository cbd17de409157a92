# Where an installed Quillmark lays down its files, and the one of them by which the
# program tells, from its own folder, that it runs installed rather than as a
# portable copy (see platform::App::Installed).
set(QUILLMARK_ID org.quillmark.Quillmark)
# Relative, so that a prefix given at install time, or moved later, still counts.
file(RELATIVE_PATH QUILLMARK_INSTALLED_MARKER
     ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/applications/${QUILLMARK_ID}.desktop)
