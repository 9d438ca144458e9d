# The headless program's code in the order a run first calls it (app/trawler.order, written by
# scripts/code-order/record.sh). The kernel maps a program's pages in whole windows around each one touched, so
# code a run calls once, spread among code it never calls, makes most of the program resident; packed at the
# front it costs only its own pages. Needs each function in its own section and lld, which orders sections by
# the symbols they define; without lld the program links as before, unordered.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" TRAWLER_HAVE_LLD)
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=" OR TRAWLER_BUILD_FUZZ)
  # clang 14 cannot give a sanitized coroutine's parts sections of their own ("Cannot represent a difference
  # across sections"); memory is measured on the default build, so sanitizer builds link unordered.
  set(TRAWLER_ORDER_CODE OFF)
elseif(TRAWLER_HAVE_LLD)
  set(TRAWLER_ORDER_CODE ON)
  add_compile_options(-ffunction-sections)
else()
  set(TRAWLER_ORDER_CODE OFF)
  message(WARNING "lld not found: the headless program's code is not ordered (more of it stays resident)")
endif()

# Links TARGET with its functions in the order ORDER_FILE lists their symbols; symbols the file names that no
# longer exist are skipped, and functions it does not name follow in the usual order.
function(trawler_order_code target order_file)
  if(TRAWLER_ORDER_CODE)
    target_link_options(${target} PRIVATE -fuse-ld=lld "LINKER:--symbol-ordering-file=${order_file}"
                        "LINKER:--no-warn-symbol-ordering")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${order_file})
  endif()
endfunction()
