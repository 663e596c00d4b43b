# Build settings every Korvane target takes: its warnings (errors in CI builds), Debian's
# hardening flags (Hardening.cmake) and the sanitizers a build is configured with. Set per
# target, so a target says what it is built with.
include(${CMAKE_CURRENT_LIST_DIR}/Hardening.cmake)

function(korvane_target_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra ${KORVANE_HARDENING_COMPILE_OPTIONS})
  target_link_options(${target} PRIVATE ${KORVANE_HARDENING_LINK_OPTIONS})
  if(KORVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(KORVANE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=${KORVANE_SANITIZE} -fno-omit-frame-pointer
                                             -fno-sanitize-recover=all)
    target_link_options(${target} PRIVATE -fsanitize=${KORVANE_SANITIZE})
  endif()
endfunction()
