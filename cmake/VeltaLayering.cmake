# The layering of the project's libraries.
#
# Every folder under src/ builds an engine library and, where it has screens,
# a velta_<folder>_ui library beside it. An engine library is any velta_*
# library except the screens (velta_*_ui), the widget toolkit (velta_widgets)
# and the application (velta_app); none of them may reach Qt Widgets, neither
# directly nor through the libraries it links.
#
# velta_check_engine_without_widgets(DIRECTORY <dir> [PENDING <library>...])
#   Stops the configuration with the chain of links of every engine library
#   under <dir> that reaches Qt Widgets. The PENDING libraries are the ones
#   whose screens are still being moved out: they only warn, and a chain
#   through them does not count against the libraries that link them.
# velta_write_library_graph(DIRECTORY <dir> FILE <file>)
#   Writes the libraries under <dir>, their kind and their direct links as a
#   Markdown page with a dot graph (tools/grafo_bibliotecas.sh prints it).

# The libraries besides the velta_*_ui ones that may hold widgets.
set(VELTA_SCREEN_LIBRARIES velta_widgets velta_app)

function(_velta_targets_in dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        _velta_targets_in(${sub} more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_velta_resolve target out)
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(aliased)
        set(target ${aliased})
    endif()
    set(${out} ${target} PARENT_SCOPE)
endfunction()

# The targets a target links, PUBLIC, PRIVATE and INTERFACE alike (a
# static library passes its private links on to whoever links it), aliases
# resolved. Every target named inside a generator expression counts, whatever
# its condition; plain library names (dl) are left out.
function(_velta_direct_links target out)
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    set(props INTERFACE_LINK_LIBRARIES)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND props LINK_LIBRARIES)
    endif()
    set(links)
    foreach(prop IN LISTS props)
        get_target_property(items ${target} ${prop})
        if(NOT items)
            continue()
        endif()
        foreach(item IN LISTS items)
            if(item MATCHES "\\$<")
                string(REGEX MATCHALL "[A-Za-z0-9_.+-]+(::[A-Za-z0-9_.+-]+)?" names "${item}")
            else()
                set(names ${item})
            endif()
            foreach(name IN LISTS names)
                if(TARGET ${name})
                    _velta_resolve(${name} name)
                    list(APPEND links ${name})
                endif()
            endforeach()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES links)
    set(${out} ${links} PARENT_SCOPE)
endfunction()

function(_velta_widgets_targets out)
    set(found)
    foreach(name Qt6::Widgets Qt::Widgets)
        if(TARGET ${name})
            _velta_resolve(${name} name)
            list(APPEND found ${name})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES found)
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# The shortest chain "a -> b -> Qt6::Widgets" from a target to Qt Widgets,
# empty when there is none; the chain never passes through the targets of
# the list named by ARGV2.
function(_velta_chain_to_widgets start out)
    set(avoid)
    if(ARGC GREATER 2)
        set(avoid ${${ARGV2}})
    endif()
    _velta_widgets_targets(widgets)
    set(queue ${start})
    set(seen ${start})
    while(queue)
        list(POP_FRONT queue node)
        if(node IN_LIST widgets)
            set(chain ${node})
            while(NOT node STREQUAL start)
                string(MAKE_C_IDENTIFIER "${node}" key)
                set(node ${_velta_pred_${key}})
                list(PREPEND chain ${node})
            endwhile()
            list(JOIN chain " -> " text)
            set(${out} "${text}" PARENT_SCOPE)
            return()
        endif()
        _velta_direct_links(${node} links)
        foreach(link IN LISTS links)
            if(NOT link IN_LIST seen AND NOT link IN_LIST avoid)
                list(APPEND seen ${link})
                list(APPEND queue ${link})
                string(MAKE_C_IDENTIFIER "${link}" key)
                set(_velta_pred_${key} ${node})
            endif()
        endforeach()
    endwhile()
    set(${out} "" PARENT_SCOPE)
endfunction()

# The project's libraries under a folder, in name order.
function(_velta_libraries dir out)
    _velta_targets_in(${dir} targets)
    set(libraries)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(target MATCHES "^velta_" AND type MATCHES "_LIBRARY$")
            list(APPEND libraries ${target})
        endif()
    endforeach()
    list(SORT libraries)
    set(${out} ${libraries} PARENT_SCOPE)
endfunction()

# "screens" for velta_*_ui and the other libraries that may hold widgets,
# "engine" for the rest.
function(_velta_kind target out)
    if(target MATCHES "_ui$" OR target IN_LIST VELTA_SCREEN_LIBRARIES)
        set(${out} screens PARENT_SCOPE)
    else()
        set(${out} engine PARENT_SCOPE)
    endif()
endfunction()

function(velta_check_engine_without_widgets)
    cmake_parse_arguments(ARG "" "DIRECTORY" "PENDING" ${ARGN})
    _velta_libraries(${ARG_DIRECTORY} libraries)
    set(faults)
    foreach(library IN LISTS libraries)
        _velta_kind(${library} kind)
        if(NOT kind STREQUAL "engine")
            continue()
        endif()
        if(library IN_LIST ARG_PENDING)
            _velta_chain_to_widgets(${library} chain)
            if(chain)
                message(WARNING "Still links Qt Widgets while its screens move out:\n  ${chain}")
            else()
                message(WARNING "${library} no longer links Qt Widgets: take it off the "
                                "pending list of the layering check.")
            endif()
            continue()
        endif()
        _velta_chain_to_widgets(${library} chain ARG_PENDING)
        if(chain)
            string(APPEND faults "\n  ${chain}")
        endif()
    endforeach()
    if(faults)
        message(FATAL_ERROR
            "Engine libraries must not link Qt Widgets; their screens and dialogs "
            "belong in the velta_<folder>_ui library beside them:${faults}")
    endif()
endfunction()

function(velta_write_library_graph)
    cmake_parse_arguments(ARG "" "DIRECTORY;FILE" "" ${ARGN})
    _velta_libraries(${ARG_DIRECTORY} libraries)
    _velta_widgets_targets(widgets)
    set(table "| library | kind | reaches Qt Widgets | links |\n|---|---|---|---|\n")
    set(dot "digraph bibliotecas {\n    rankdir=BT;\n    node [shape=box];\n")
    foreach(library IN LISTS libraries)
        _velta_kind(${library} kind)
        _velta_chain_to_widgets(${library} chain)
        if(chain)
            set(reaches "yes")
        else()
            set(reaches "no")
        endif()
        _velta_direct_links(${library} links)
        list(SORT links)
        list(JOIN links ", " shown)
        string(APPEND table "| ${library} | ${kind} | ${reaches} | ${shown} |\n")
        if(kind STREQUAL "screens")
            string(APPEND dot "    \"${library}\" [style=dashed];\n")
        endif()
        foreach(link IN LISTS links)
            if(link MATCHES "^velta_" OR link IN_LIST widgets)
                string(APPEND dot "    \"${library}\" -> \"${link}\";\n")
            endif()
        endforeach()
    endforeach()
    string(APPEND dot "}\n")
    file(WRITE ${ARG_FILE}
        "# The library graph\n\n"
        "Printed by `tools/grafo_bibliotecas.sh` from the link lists of the build:\n"
        "every library of `src/`, whether it is an engine library or holds screens\n"
        "(a `*_ui` library, the widget toolkit, the application), whether it reaches\n"
        "Qt Widgets through its links, and the targets it links directly. The\n"
        "configuration stops when an engine library reaches Qt Widgets.\n\n"
        "${table}\n"
        "In the graph each library points at the libraries it links (screens dashed);\n"
        "Qt Widgets is the only outside target shown.\n\n"
        "```dot\n${dot}```\n")
endfunction()
