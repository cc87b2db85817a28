/* The parser library alone: what no page job can avoid. Reads a UTF-8 page, builds the
 * library's tree, optionally gives every cell of every table row a background colour through the
 * library's own API (a gradient down the rows, from #0000FF in the first row to #FF0000 in the
 * last), serialises the library's tree and writes it out. Exits without tearing the tree down,
 * as a short-lived program may.
 *
 *   parser_alone IN OUT [gradient]
 */
#include <myhtml/myhtml.h>
#include <myhtml/serialization.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char* ReadAll(const char* path, size_t* size) {
    FILE* f = fopen(path, "rb");
    if (!f) {
        perror(path);
        exit(1);
    }
    fseek(f, 0, SEEK_END);
    long n = ftell(f);
    fseek(f, 0, SEEK_SET);
    char* data = malloc((size_t)n + 1);
    if (!data || fread(data, 1, (size_t)n, f) != (size_t)n) {
        perror(path);
        exit(1);
    }
    fclose(f);
    *size = (size_t)n;
    return data;
}

/* Rounds to the nearest whole number; the gradient below never falls on a half. */
static int Round(double x) {
    return (int)(x + 0.5);
}

static void Gradient(myhtml_tree_t* tree) {
    mystatus_t status = 0;
    myhtml_collection_t* rows = myhtml_get_nodes_by_tag_id(tree, NULL, MyHTML_TAG_TR, &status);
    if (!rows || status) {
        fprintf(stderr, "parser_alone: no rows\n");
        exit(1);
    }
    const double steps = rows->length > 1 ? (double)(rows->length - 1) : 1.0;
    for (size_t p = 0; p < rows->length; ++p) {
        const int red = Round((double)p * 255.0 / steps);
        char colour[8];
        snprintf(colour, sizeof colour, "#%02X00%02X", red, 255 - red);
        for (myhtml_tree_node_t* c = myhtml_node_child(rows->list[p]); c;
             c = myhtml_node_next(c)) {
            const myhtml_tag_id_t tag = myhtml_node_tag_id(c);
            if (tag == MyHTML_TAG_TD || tag == MyHTML_TAG_TH) {
                myhtml_attribute_add(c, "bgcolor", 7, colour, 7, MyENCODING_UTF_8);
            }
        }
    }
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: parser_alone IN OUT [gradient]\n");
        return 2;
    }
    size_t size = 0;
    char* html = ReadAll(argv[1], &size);

    myhtml_t* myhtml = myhtml_create();
    myhtml_init(myhtml, MyHTML_OPTIONS_PARSE_MODE_SINGLE, 1, 0);
    myhtml_tree_t* tree = myhtml_tree_create();
    myhtml_tree_init(tree, myhtml);
    if (myhtml_parse(tree, MyENCODING_UTF_8, html, size) != 0) {
        fprintf(stderr, "parser_alone: parse failed\n");
        return 1;
    }
    if (argc > 3 && strcmp(argv[3], "gradient") == 0) {
        Gradient(tree);
    }

    mycore_string_raw_t out = {0};
    if (myhtml_serialization_tree_buffer(myhtml_tree_get_document(tree), &out) != 0) {
        fprintf(stderr, "parser_alone: serialisation failed\n");
        return 1;
    }
    FILE* f = fopen(argv[2], "wb");
    if (!f || fwrite(out.data, 1, out.length, f) != out.length || fclose(f) != 0) {
        perror(argv[2]);
        return 1;
    }
    return 0;
}
