# Fails when po/checkers.pot is not what xgettext makes of the sources now: a message added,
# changed or gone without `cmake --build build --target checkers-po-update`. The creation
# date and the source lines a message stands on ("#: file:line", which move with every edit
# above them) may differ; the messages, their contexts, plurals and translators' notes may not.
execute_process(COMMAND ${XGETTEXT} ${ARGS} -o ${OUT} ${SOURCES} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()
file(STRINGS ${POT} _kept REGEX "^[^\"#]|^#[^:]|^\"[^P]|^\"P[^O]")
file(STRINGS ${OUT} _made REGEX "^[^\"#]|^#[^:]|^\"[^P]|^\"P[^O]")
if(NOT _kept STREQUAL _made)
  message(FATAL_ERROR "po/checkers.pot is stale: run `cmake --build build --target checkers-po-update`")
endif()
